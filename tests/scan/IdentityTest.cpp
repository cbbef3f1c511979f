// Which unit's record a probe's registers 0..3 hold.
#include <gtest/gtest.h>

#include "NamedCase.h"
#include "scan/UnitIdentity.h"

namespace kalvio::test {
namespace {

// Gives MatchRecord an address, a line speed and four register words, and checks which kinds of
// unit the words fit. The cases put an indicator's address and speed index in words 0 and 1, and a
// sensor's in words 2 and 3. A match needs both the address asked and the speed in use.
struct RecordCase : NamedCase {
    int address;
    int baud;
    std::array<std::uint16_t, 4> words;
    bool sensor;
    bool indicator;
};

class RecordMatchTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordMatchTest, MatchesTheRecordOfTheUnitAsked) {
    const RecordCase& c = GetParam();
    const scan::RecordMatch m = scan::MatchRecord(c.address, c.baud, c.words);
    // The flags are checked separately because both can be true: at address 5 and 9600, {5, 3, 5,
    // 1} holds indicator index 3 and sensor index 1, which both mean 9600.
    EXPECT_EQ(m.sensor, c.sensor);
    EXPECT_EQ(m.indicator, c.indicator);
}

// Sensor speeds by index: 4800, 9600, 19200; indicator: 1200, 2400, 4800, 9600, 19200.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordMatchTest,
    ::testing::Values(RecordCase{{"SensorAt9600"}, 5, 9600, {20, 40, 5, 1}, true, false},
                      RecordCase{{"SensorAt19200"}, 200, 19200, {20, 40, 200, 2}, true, false},
                      RecordCase{
                          {"SensorWhoseSpeedRecordDisagreesWithTheLine"}, 5, 19200, {20, 40, 5, 1}, false, false},
                      RecordCase{{"SensorSpeedIndexPastItsTable"}, 5, 19200, {20, 40, 5, 3}, false, false},
                      RecordCase{{"IndicatorAt1200"}, 7, 1200, {7, 0, 3, 30}, false, true},
                      RecordCase{{"IndicatorAt9600"}, 7, 9600, {7, 3, 3, 30}, false, true},
                      RecordCase{{"IndicatorSpeedIndexPastItsTable"}, 7, 9600, {7, 5, 3, 30}, false, false},
                      RecordCase{{"AnotherAddressInBothPlaces"}, 8, 9600, {7, 3, 7, 1}, false, false},
                      RecordCase{{"BothRecordsByChance"}, 5, 9600, {5, 3, 5, 1}, true, true}),
    kCaseName);

}  // namespace
}  // namespace kalvio::test
