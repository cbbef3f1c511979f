/*
 * Serves a simulated unit over a pseudo-terminal or loopback TCP, opens a link to it, and turns
 * the simulator's log into a list of requests that a test can compare. Serve has to run before
 * Traffic, as it sets the unit and records which transport's header Traffic must skip.
 */
#pragma once
#include <memory>
#include <vector>

#include "LinkFixture.h"
#include "LinkSettings.h"
#include "link/ComPort.h"
#include "link/TcpLink.h"
#include "sim/Simulator.h"

namespace kalvio::test {

// Every request the simulator received, as (function, first register, count, values).
inline std::vector<Seen> Received(sim::Simulator& simulator, bool tcp = false) {
    const std::size_t pdu = tcp ? 7 : 1;  // past the TCP header, or the unit address
    std::vector<Seen> out;
    for (const auto& e : simulator.Log().Entries()) {
        // The function and two words take five bytes from pdu on; shorter frames and those the
        // unit sent are left out.
        if (e.direction != sim::Direction::Received || e.bytes.size() < pdu + 5) continue;
        const auto word = [&](std::size_t at) {
            return static_cast<std::uint16_t>(e.bytes[at] << 8 | e.bytes[at + 1]);
        };
        Seen s{e.bytes[pdu], word(pdu + 1), word(pdu + 3), {}};
        // A write's values start six bytes after the function, past first register, count and byte
        // count: over serial at byte 7, then 9. The size check ends the list where a frame is
        // shorter than its count says.
        if (s.function == 16)
            for (int i = 0; i < s.count && pdu + 6 + 2 * i + 1 < e.bytes.size(); ++i)
                s.values.push_back(word(pdu + 6 + 2 * static_cast<std::size_t>(i)));
        out.push_back(s);
    }
    return out;
}

// A simulated unit served over a pseudo-terminal or loopback TCP, and an open link to it
// through the test's settings.
struct SimulatedUnit {
    // A failed ASSERT leaves only this method, so the test goes on with link still empty unless it
    // checks for the failure.
    void Serve(std::unique_ptr<sim::Simulator> simulated, bool overTcp = false, int deviceMode = link::kIndicatorMode) {
        unit = std::move(simulated);
        tcp = overTcp;
        if (tcp) {
            const int port = unit->StartTcp("127.0.0.1:0");
            ASSERT_GT(port, 0);
            UseTcpLink(port);
            auto tcpLink = std::make_unique<link::CTcpLink>();
            ASSERT_EQ(tcpLink->Open(), 1);
            link = std::move(tcpLink);
        } else {
            std::string error;
            const std::string path = unit->StartPty({}, 0, &error);
            ASSERT_FALSE(path.empty()) << error;
            UseSerialLink(path);
            auto serial = std::make_unique<link::CComPort>();
            serial->SetDeviceMode(deviceMode);
            ASSERT_EQ(serial->Open(), 1);
            link = std::move(serial);
        }
    }
    // Closes the link while the unit still exists; link is also destroyed before unit, being
    // declared after it.
    ~SimulatedUnit() {
        if (link) link->Close();
    }
    std::vector<Seen> Traffic() { return Received(*unit, tcp); }

    std::unique_ptr<sim::Simulator> unit;
    std::unique_ptr<link::CConnect> link;
    bool tcp = false;
};

}  // namespace kalvio::test
