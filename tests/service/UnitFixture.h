#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ConsoleFixture.h"
#include "NamedCase.h"
#include "SimTraffic.h"
#include "link/ComPort.h"
#include "link/TcpLink.h"
#include "link/UnitModes.h"
#include "model/IndicatorMap.h"
#include "sim/Simulator.h"

namespace kalvio::test {

// How a service dialog reaches its unit: the console mode and, through an indicator
// unit, the transport and register base.
struct Route : NamedCase {
    int mode;
    bool tcp = false;
    int base = 0;
};

// A write of the sensor unit's command register.
inline Seen Command(std::uint16_t value) { return {16, 34, 1, {value}}; }

// A write refused by the unit on a serial line: every attempt of the link, in a row.
inline std::vector<Seen> Refused(const Seen& write) { return std::vector<Seen>(link::CComPort::kWriteAttempts, write); }

// Requests in order, from pieces.
inline std::vector<Seen> Sequence(std::initializer_list<std::vector<Seen>> parts) {
    std::vector<Seen> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline const Route kDirect{{"Direct"}, link::kDirectMode};
inline const Route kNewUnit{{"NewUnit"}, link::kNewUnitMode};
inline const Route kSerial800{{"Serial800"}, link::kRoutedMode, false, 800};
inline const Route kTcp1200{{"Tcp1200"}, link::kRoutedMode, true, 1200};
inline const Route kAllRoutes[] = {kDirect, kNewUnit, kSerial800, kTcp1200};

// A simulated sensor unit reached by `route`, with an open link as its console lends
// it, and the traffic log cleared.
class UnitFixture : public ConsoleTest {
protected:
    void Connect(const Route& r) {
        route = r;
        std::string error;
        if (r.mode == link::kRoutedMode) {
            simulator = sim::Simulator::Indicator({5, kRoutedUnit, 9});
        } else {
            simulator = sim::Simulator::Sensor(r.mode == link::kNewUnitMode ? 25 : 1);
        }
        if (r.tcp) {
            const int port = simulator->StartTcp("127.0.0.1:0", &error);
            ASSERT_GT(port, 0) << error;
            UseTcpLink(port);
            auto tcp = std::make_unique<link::CTcpLink>();
            ASSERT_EQ(tcp->Open(), 1);
            link = std::move(tcp);
        } else {
            const std::string path = simulator->StartPty({}, 0, &error);
            ASSERT_FALSE(path.empty()) << error;
            UseSerialLink(path, r.mode == link::kNewUnitMode ? 25 : 1);
            auto serial = std::make_unique<link::CComPort>();
            serial->SetDeviceMode(r.mode == link::kRoutedMode ? link::kIndicatorMode : link::kDirectMode);
            ASSERT_EQ(serial->Open(), 1);
            link = std::move(serial);
        }
        if (r.mode == link::kRoutedMode) RouteTo(kRoutedUnit);
        RegisterBase = r.base;
        ASSERT_EQ(simulator->Control("log clear"), "ok");
    }
    ~UnitFixture() override {
        if (link) link->Close();
    }

    // Routes the indicator unit to a sensor unit as its console does.
    void RouteTo(int id) {
        namespace ind = model::indicator;
        const std::uint16_t unit = static_cast<std::uint16_t>(id);
        const std::uint16_t command = route.tcp ? ind::kCommandRouteTcp : ind::kCommandRouteSerial;
        ASSERT_EQ(link->WriteRegisters(ind::kRouteId, 1, &unit), 1);
        ASSERT_EQ(link->WriteRegisters(ind::kCommand, 1, &command), 1);
    }

    // A register of the unit the dialog services.
    std::uint16_t UnitRegister(int reg) {
        return route.mode == link::kRoutedMode ? simulator->Register(reg, kRoutedUnit) : simulator->Register(reg);
    }
    // A fault of the unit that answers the link (the indicator unit when routed).
    bool Fault(const std::string& fault) { return simulator->Control("fault " + fault).rfind("ok", 0) == 0; }

    std::vector<Seen> Traffic() { return Received(*simulator, route.tcp); }

    // What the dialog should send: the writes (relative registers; the base is added here
    // for sensor registers) and reads, with the direct line's copy of register 25 into
    // 32 before each write.
    std::vector<Seen> Expected(const std::vector<Seen>& requests) {
        std::vector<Seen> out;
        for (Seen s : requests) {
            s.first += route.base;
            if (s.function == 16 && link->DeviceMode() == link::kDirectMode) {
                out.push_back({3, 25, 1, {}});
                out.push_back({16, 32, 1, {UnitRegister(25)}});
            }
            out.push_back(s);
        }
        return out;
    }

    static constexpr int kRoutedUnit = 7;
    Route route;
    std::unique_ptr<sim::Simulator> simulator;
    std::unique_ptr<link::CConnect> link;
};

}  // namespace kalvio::test
