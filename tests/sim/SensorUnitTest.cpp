/*
 * Drives a simulated sensor in memory through Handle, one request at a time, and checks its
 * answers, registers, stored values and status text. The tests pass the time in as seconds, so ten
 * seconds of settling cost no waiting, and within a test the times never go back. Most command
 * tests follow one bracket: 1 opens a write, 3 stores, 0 ends it, and 2 gives it up. The last
 * tests leave the unit aside and check the profile texts that describe a concentration over time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "NamedCase.h"
#include "sim/Profile.h"
#include "sim/SensorRegisters.h"
#include "sim/SensorUnit.h"
#include "sim/Words.h"

namespace kalvio::test {
namespace {

using namespace kalvio::sim;

// The first field is 1 in every request here, also in those AddressChange sends to a unit that
// starts at sensor::kNewUnitAddress.
Request Read(int first, int count) { return {1, kReadHolding, std::uint16_t(first), std::uint16_t(count), {}}; }
// The count is taken from the values, so the two always agree: Write(38, {1, 2, 3}) covers
// registers 38 to 40.
Request Write(int first, std::vector<std::uint16_t> values) {
    return {1, kWriteMultiple, std::uint16_t(first), std::uint16_t(values.size()), values};
}
Request Command(std::uint16_t value) { return {1, kWriteSingle, sensor::kCommand, 1, {value}}; }

TEST(SensorUnitRegisters, ServesTheWholeMapAndNothingBeyond) {
    SensorUnit unit(1);
    const Response poll = unit.Handle(Read(0, 32), 0.0);
    ASSERT_EQ(poll.exception, kNoException);
    ASSERT_EQ(poll.values.size(), 32u);
    // These are the values of a unit that has loaded nothing; AbortCommands relies on the 20 as
    // well.
    EXPECT_EQ(poll.values[sensor::kThreshold1], 20);
    EXPECT_EQ(poll.values[sensor::kThreshold2], 40);
    EXPECT_EQ(poll.values[sensor::kStateWord], 0);
    // Register 39 is the last one. A request that starts inside the map but runs past it, such as
    // 39 and 40, is refused as a whole.
    EXPECT_EQ(unit.Handle(Read(39, 1), 0.0).exception, kNoException);
    EXPECT_EQ(unit.Handle(Read(39, 2), 0.0).exception, kIllegalDataAddress);
    EXPECT_EQ(unit.Handle(Read(40, 1), 0.0).exception, kIllegalDataAddress);
    EXPECT_EQ(unit.Handle(Write(38, {1, 2, 3}), 0.0).exception, kIllegalDataAddress);
    // Address 0 and count 1 are legal for a holding read, so only the function code can be the
    // reason for this refusal. The read of 126 further down also runs past register 39, so its
    // answer shows that the count is judged before the range.
    EXPECT_EQ(unit.Handle(Request{1, 0x04, 0, 1, {}}, 0.0).exception, kIllegalFunction);
    // The usual limit of a read, which only the indicator unit goes beyond.
    EXPECT_EQ(unit.Handle(Read(0, 126), 0.0).exception, kIllegalDataValue);
}

TEST(SensorUnitRegisters, RefusesAddressesAndSpeedsItCannotTake) {
    SensorUnit unit(1);
    // Modbus unit addresses run from 1 to 247: 248 is one too high, and 0 is the broadcast
    // address.
    EXPECT_EQ(unit.Handle(Write(sensor::kAddress, {248, 1}), 0.0).exception, kIllegalDataValue);
    EXPECT_EQ(unit.Handle(Write(sensor::kAddress, {0}), 0.0).exception, kIllegalDataValue);
    // Index 3 is the first one refused above; AddressChange writes 2 and has it accepted.
    EXPECT_EQ(unit.Handle(Write(sensor::kBaudIndex, {3}), 0.0).exception, kIllegalDataValue);
    // A refused request changes nothing, not even its legal part.
    EXPECT_EQ(unit.Register(sensor::kAddress), 1);
    EXPECT_EQ(unit.Register(sensor::kBaudIndex), 1);
}

TEST(SensorUnitCommands, StoreKeepsWhatWasWrittenForTheNextStart) {
    SensorUnit unit(1);
    // The order matters: the thresholds are written while the bracket is open, and 3 must come
    // after them to store them.
    for (const auto& r : {Command(1), Write(0, {30, 35}), Command(3), Command(0)})
        ASSERT_EQ(unit.Handle(r, 0.0).exception, kNoException);
    // Taking the flag clears it, so one store is reported once.
    EXPECT_TRUE(unit.TakeStoredFlag());
    EXPECT_FALSE(unit.TakeStoredFlag());
    unit.Handle(Write(0, {1, 2}), 0.0);  // written, never stored

    SensorUnit restarted(1);
    // The copy must hold the 30 and 35 of the store, not the later 1 and 2, and the unit must
    // start with its command register at 0 although the store was made inside a bracket.
    restarted.LoadStored(unit.Stored(), 0.0);
    EXPECT_EQ(restarted.Register(sensor::kThreshold1), 30);
    EXPECT_EQ(restarted.Register(sensor::kThreshold2), 35);
    EXPECT_EQ(restarted.Register(sensor::kCommand), 0);
}

// The base is the first element of the aggregate, so the inner braces of each case fill NamedCase
// and the other values follow in order.
struct MoveCase : NamedCase {
    int from;
    bool bracketed;  // 1 before the write, then 3 and 0 as a stored write sends them
};

class AddressChange : public ::testing::TestWithParam<MoveCase> {};

// A stored address takes effect when its bracket ends, so the store and the end of the
// bracket still reach the unit at the address they were sent to; a lone write (the
// new-unit address dialog's) moves the unit at once.
TEST_P(AddressChange, MovesWhenItsBracketEnds) {
    const auto& c = GetParam();
    SensorUnit unit(c.from);
    if (!c.bracketed) {
        ASSERT_EQ(unit.Handle(Write(sensor::kAddress, {26}), 0.0).exception, kNoException);
        EXPECT_EQ(unit.Address(), 26);
        return;
    }
    unit.Handle(Command(1), 0.0);
    // The two registers are neighbours, so one write sets address 26 and speed index 2 together.
    unit.Handle(Write(sensor::kAddress, {26, 2}), 0.0);
    EXPECT_EQ(unit.Address(), c.from);
    unit.Handle(Command(3), 0.0);
    EXPECT_EQ(unit.Address(), c.from);
    // Here the stored address and the one in use differ on purpose: 26 is already stored while the
    // unit still sits at its old address.
    EXPECT_EQ(unit.Stored()[sensor::kAddress], 26);
    unit.Handle(Command(0), 0.0);
    EXPECT_EQ(unit.Address(), 26);
    EXPECT_EQ(unit.Register(sensor::kBaudIndex), 2);
}

INSTANTIATE_TEST_SUITE_P(Units, AddressChange,
                         ::testing::Values(MoveCase{{"NewUnitStored"}, sensor::kNewUnitAddress, true},
                                           MoveCase{{"ConfiguredUnitStored"}, 1, true},
                                           MoveCase{{"NewUnitLoneWrite"}, sensor::kNewUnitAddress, false},
                                           MoveCase{{"ConfiguredUnitLoneWrite"}, 1, false}),
                         kCaseName);

struct AbortCase : NamedCase {
    std::uint16_t command;
    bool ends;  // whether the command ends what the tool started
};

class AbortCommands : public ::testing::TestWithParam<AbortCase> {};

// After a failed block write (2) or a failed store (258) the unit lets go of what the
// tool started: a DAC code held by a write, a running DAC test, the open write.
TEST_P(AbortCommands, EndWhatTheToolStarted) {
    const auto& c = GetParam();
    SensorUnit unit(1);
    // The code the unit gives before any write serves as the reference for whether it has let go
    // of the written 12345.
    const std::uint16_t following = unit.Register(sensor::kDacCode);
    unit.Handle(Command(1), 0.0);
    unit.Handle(Write(sensor::kThreshold1, {12}), 0.0);
    unit.Handle(Write(sensor::kDacCode, {12345}), 0.0);
    unit.Handle(Command(30), 0.0);
    ASSERT_EQ(unit.Handle(Command(c.command), 1.0).exception, kNoException);
    // Reading a second after the command makes the checks look at the unit once time has moved on,
    // not just at the moment of the command.
    unit.Handle(Read(0, 32), 2.0);
    if (c.ends) {
        EXPECT_EQ(unit.Register(sensor::kDacCode), following);
        EXPECT_EQ(unit.Register(sensor::kDacTestOutput), 0);
        EXPECT_EQ(unit.Status().find("write open"), std::string::npos) << unit.Status();
    } else {
        // An unknown command is accepted without an exception but must leave the held code and the
        // open write as they were.
        EXPECT_NE(unit.Register(sensor::kDacCode), following);
        EXPECT_NE(unit.Status().find("write open"), std::string::npos) << unit.Status();
    }
    // Nothing was stored: the written threshold is gone at the next start.
    EXPECT_FALSE(unit.TakeStoredFlag());
    EXPECT_EQ(unit.Stored()[sensor::kThreshold1], 20);
}

// 0x102 is 256 + 2 and 0x103 is 256 + 3. A unit that looked at the low byte alone would take 0x103
// for the store command 3, and the check that nothing was stored would fail.
INSTANTIATE_TEST_SUITE_P(Commands, AbortCommands,
                         ::testing::Values(AbortCase{{"WriteFailed"}, 2, true}, AbortCase{{"StoreFailed"}, 0x102, true},
                                           AbortCase{{"UnknownNeighbour"}, 0x103, false}),
                         kCaseName);

TEST(SensorUnitCommands, DacCodeFollowsWritesUntilTheCalibrationEnds) {
    SensorUnit unit(1);
    const std::uint16_t following = unit.Register(sensor::kDacCode);
    unit.Handle(Command(1), 0.0);
    unit.Handle(Write(sensor::kDacCode, {12345}), 0.0);
    // The read at 5 s lets time pass, which must not loosen the held code; only the 2 that follows
    // does.
    unit.Handle(Read(0, 32), 5.0);
    EXPECT_EQ(unit.Register(sensor::kDacCode), 12345);
    unit.Handle(Command(2), 5.0);
    EXPECT_EQ(unit.Register(sensor::kDacCode), following);
}

TEST(SensorUnitCommands, DacTestSweepsRegister33) {
    SensorUnit unit(1);
    unit.Handle(Command(30), 0.0);
    std::vector<std::uint16_t> seen;
    // The output rises by 25 a second from the start command: 5 after 0.2 s, 10 after 0.4 s, 25
    // after 1 s. The uneven gaps show that it depends on the time passed and not on the number of
    // reads.
    for (double t : {0.0, 0.2, 0.4, 1.0}) seen.push_back(unit.Handle(Read(sensor::kDacTestOutput, 1), t).values[0]);
    EXPECT_EQ(seen, (std::vector<std::uint16_t>{0, 5, 10, 25}));
    unit.Handle(Command(31), 1.2);
    EXPECT_EQ(unit.Handle(Read(sensor::kDacTestOutput, 1), 2.0).values[0], 0);
}

TEST(SensorUnitCommands, OutputTestsShowInTheStatus) {
    SensorUnit unit(1);
    unit.Handle(Command(20), 0.0);
    unit.Handle(Command(21), 0.0);
    EXPECT_NE(unit.Status().find("output test: relay 2 on"), std::string::npos) << unit.Status();
    unit.Handle(Command(22), 0.0);
    // The search is for the prefix alone, so an output test of whatever kind still showing would
    // fail it.
    EXPECT_EQ(unit.Status().find("output test:"), std::string::npos);
    unit.Handle(Command(260), 0.0);
    EXPECT_NE(unit.Status().find("output test: relay 1 on"), std::string::npos) << unit.Status();
    unit.Handle(Command(261), 0.0);
    EXPECT_EQ(unit.Status().find("output test:"), std::string::npos);
}

struct StateCase : NamedCase {
    int reg;
    std::uint16_t value;
    std::uint16_t state;
};

class SensorStateWord : public ::testing::TestWithParam<StateCase> {};

// The whole word is compared, so the one changed register must set its own bit and no other. A
// fresh unit's word is 0.
TEST_P(SensorStateWord, FollowsWhatTheUnitHolds) {
    SensorUnit unit(1);
    unit.SetRegister(GetParam().reg, GetParam().value, 0.0);
    EXPECT_EQ(unit.Register(sensor::kStateWord), GetParam().state);
}

// The concentration register counts hundredths: 5001 is 50.01 and sets bit 5, while 5000 is
// exactly 50 and does not.
INSTANTIATE_TEST_SUITE_P(Bits, SensorStateWord,
                         ::testing::Values(StateCase{{"ThresholdNotSet"}, sensor::kThreshold2, 0, 1u << 1},
                                           StateCase{{"NoCalibrationPoints"}, sensor::kCalibrationPoints, 0, 1u << 2},
                                           StateCase{{"DacNotCalibrated"}, sensor::kDac20mA, 100, 1u << 3},
                                           StateCase{{"AboveFifty"}, sensor::kConcentration, 5001, 1u << 5},
                                           StateCase{{"FiftyExactly"}, sensor::kConcentration, 5000, 0}),
                         kCaseName);

TEST(SensorLive, AdcCodesSettleOnTheCalibratedCode) {
    SensorUnit unit(1);
    unit.SetProfile(Profile::MakeConstant(25.0), 0.0);
    // Half way between the points (0 %: 6500, 50 %: 26500) lies 16500.
    const auto at = [&](double t) { return unit.Handle(Read(sensor::kAdcCode1, 1), t).values[0]; };
    // After a tenth of a second the code must be on its way, neither still at the 0 % point nor
    // already at its goal.
    const int early = at(0.1);
    EXPECT_GT(early, 6500);
    EXPECT_LT(early, 16500);
    EXPECT_NEAR(at(10.0), 16500, 1);
    // Register takes no time, so this looks at the unit after the read at 10 s: 25.0 in hundredths
    // is 2500.
    EXPECT_EQ(unit.Register(sensor::kConcentration), 2500);
}

TEST(SensorLive, HeldAdcCodesStayUntilTheyFollowAgain) {
    SensorUnit unit(1);
    const auto at = [&](double t) { return unit.Handle(Read(sensor::kAdcCode1, 2), t).values; };
    // The hold comes first, so that neither the profile nor the passing time can move the 1234 set
    // next.
    unit.HoldAdc(true, 0.0);
    unit.SetRegister(sensor::kAdcCode1, 1234, 0.0);
    unit.SetProfile(Profile::MakeConstant(25.0), 0.0);
    const auto held = at(0.0);
    EXPECT_EQ(held[0], 1234);
    // Both codes are compared, after a time in which free ones would have settled near 16500.
    EXPECT_EQ(at(10.0), held);
    unit.HoldAdc(false, 10.0);
    EXPECT_NEAR(at(20.0)[0], 16500, 1);
}

struct ProfileCase {
    const char* text;
    double seconds;
    double expected;
};

class Profiles : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(Profiles, GiveTheConcentrationAtATime) {
    Profile p;
    std::string error;
    ASSERT_TRUE(ParseProfile(SplitWords(GetParam().text), p, error)) << error;
    EXPECT_NEAR(p.At(GetParam().seconds), GetParam().expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Profiles,
                         ::testing::Values(ProfileCase{"constant 12.5", 99, 12.5}, ProfileCase{"ramp 0 10 20", 5, 2.5},
                                           ProfileCase{"ramp 0 10 20", 25, 2.5}, ProfileCase{"sine 5 2 8", 2, 7},
                                           ProfileCase{"sine 1 2 8", 6, 0},  // never below zero
                                           ProfileCase{"steps 3 1 2 4", 4, 2}, ProfileCase{"steps 3 1 2 4", 10, 1},
                                           // Gas applied and taken away: up, held, down, then the last level.
                                           ProfileCase{"path 2 5 4 45 10 45 12 0", 0, 5},
                                           ProfileCase{"path 2 5 4 45 10 45 12 0", 3, 25},
                                           ProfileCase{"path 2 5 4 45 10 45 12 0", 7, 45},
                                           ProfileCase{"path 2 5 4 45 10 45 12 0", 11.5, 11.25},
                                           ProfileCase{"path 2 5 4 45 10 45 12 0", 99, 0},
                                           ProfileCase{"path 0 7", 50, 7}));

TEST(ProfileText, RefusesWhatIsNotAProfile) {
    Profile p;
    std::string error;
    // Among the refused are a ramp with a period of 0, a path with a time lacking its level, and
    // path times that are equal, falling or negative.
    for (const char* text :
         {"", "constant", "constant x", "ramp 0 10", "ramp 0 10 0", "sine 1 2 -3", "steps 3", "wave 1 2 3",
          "constant 1 2", "path", "path 1", "path 1 2 3", "path 2 5 2 6", "path 3 5 1 6", "path -1 5", "path 1 700"})
        EXPECT_FALSE(ParseProfile(SplitWords(text), p, error)) << text;
}

}  // namespace
}  // namespace kalvio::test
