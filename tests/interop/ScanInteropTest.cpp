// The line scan against a Modbus stack we did not write: a libmodbus unit at an address
// and speed picked at random, behind a cable that garbles mismatched speeds.
#include <gtest/gtest.h>

#include <random>

#include "LibmodbusUnit.h"
#include "PtyBridge.h"
#include "scan/LineScan.h"

namespace kalvio::test {
namespace {

class Collect : public scan::ScanObserver {
public:
    void Progress(int, int, int) override {}
    void Heard(const scan::Found& f) override { found.push_back(f); }
    std::vector<scan::Found> found;
};

TEST(ScanInterop, FindsALibmodbusUnitAtItsAddressAndSpeedAndNowhereElse) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::vector<int> speeds{1200, 2400, 4800, 9600, 19200};
    const int speedIndex = std::uniform_int_distribution<int>(0, 4)(random);
    const int baud = speeds[static_cast<std::size_t>(speedIndex)];
    const int address = std::uniform_int_distribution<int>(1, 247)(random);
    // A sensor unit's record where its speeds allow one, else an indicator unit's.
    const bool sensor = baud >= 4800 && std::uniform_int_distribution<int>(0, 1)(random) == 1;

    PtyBridge cable;
    modbus_t* ctx = modbus_new_rtu(cable.EndA().c_str(), baud, 'N', 8, 1);
    ASSERT_NE(ctx, nullptr);
    ASSERT_EQ(modbus_connect(ctx), 0);
    LibmodbusUnit unit(ctx, address);
    const auto word = [](int v) { return static_cast<std::uint16_t>(v); };
    if (sensor) {
        unit.Register(0) = 20;
        unit.Register(1) = 40;
        unit.Register(2) = word(address);
        unit.Register(3) = word(speedIndex - 2);  // 4800, 9600, 19200
    } else {
        unit.Register(0) = word(address);
        unit.Register(1) = word(speedIndex);
        unit.Register(2) = 3;
        unit.Register(3) = 30;
    }
    unit.Serve();

    std::atomic<bool> run{true};
    Collect collect;
    // Its speed stored, its address forgotten. The scan starts at the unit's own speed and
    // address because libmodbus, as a unit, frames by length rather than by the line's
    // silence: garbage heard at another speed, or a request for a silent address (whose
    // answer it then waits to skip), throws its framing off for the frames that follow.
    const scan::ScanResult result =
        scan::ScanLine({cable.EndB(), scan::SpeedOrder(baud), address, std::min(247, address + 3)}, run, collect);

    ASSERT_TRUE(result.opened) << result.error;
    ASSERT_EQ(collect.found.size(), 1u);
    const scan::Found& f = collect.found.front();
    EXPECT_EQ(f.address, address);
    EXPECT_EQ(f.baud, baud);
    EXPECT_EQ(f.kind, sensor ? scan::UnitKind::Sensor : scan::UnitKind::Indicator);
    EXPECT_EQ(f.answer, scan::Found::Answer::Sound);
}

}  // namespace
}  // namespace kalvio::test
