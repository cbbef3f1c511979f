/*
 * Pins down the texts shown for one poll of a sensor: the state line, the field texts of a whole
 * snapshot, the field texts after the port closed, and the sample passed to the graph. The
 * functions are called directly with plain values, so no window or link takes part. SnapshotFields
 * ends its list with the state line, and the closed-port list is compared with that list position
 * by position.
 */
#include <gtest/gtest.h>

#include "NamedCase.h"
#include "resources/ids/SensorConsoleIds.h"
#include "sensor/DektaDisplay.h"

namespace kalvio::test {

using namespace link;
using namespace kalvio::sensor;
namespace {

using namespace dekta_display;

const std::string kFirst = kAboveThreshold1, kSecond = kAboveThreshold2, kSep = kSeparator;

struct StateCase : NamedCase {
    float concentration;
    int t1, t2;
    // Bits 0 to 5 each add their text in bit order. Bit 6 and 0x0100 add none, but a non-zero word
    // still keeps kNormal away and leaves the line empty.
    std::uint16_t word;
    std::string line;
};

class StateLines : public ::testing::TestWithParam<StateCase> {};

TEST_P(StateLines, ComposeTheExactText) {
    const auto c = GetParam();
    EXPECT_EQ(StateLine(c.concentration, c.t1, c.t2, c.word), c.line);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Examples, StateLines, ::testing::Values(
    StateCase{{"BothThresholds"}, 30.0f, 20, 25, 0, kFirst + kSep + kSecond},
    StateCase{{"FirstThresholdAndAdjustment"}, 30.0f, 20, 40, 1, kFirst + kSep + " Режим наладки"},
    StateCase{{"JustBelowFirstIsNormal"}, 19.7f, 20, 40, 0, kNormal},
    StateCase{{"FirstExceededAtHalfAPercentBelow"}, 19.51f, 20, 40, 4, kFirst + kSep + "АЦП не калиброван"},
    StateCase{{"ExactlyHalfBelowIsNotExceeded"}, 19.5f, 20, 40, 4, "АЦП не калиброван"},
    StateCase{{"ZeroWithoutThresholdsIsEmpty"}, 0.0f, 0, 0, 0, ""},
    StateCase{{"ZeroConcentrationSkipsThresholds"}, 0.0f, 0, 0, 2, "Не заданы пороги срабатывания сигнализации"},
    StateCase{{"NormalNeedsConcentrationBelowThreshold1"}, 5.0f, 5, 10, 0, kFirst},
    StateCase{{"Bit6AloneShowsNothing"}, 1.0f, 20, 40, 64, ""},
    StateCase{{"HighBitsStillPreventNormal"}, 1.0f, 20, 40, 0x0100, ""},
    StateCase{{"EveryBitInOrder"}, 0.0f, 20, 40, 0x3F,
              " Режим наладки" + kSep + "Не заданы пороги срабатывания сигнализации" + kSep + "АЦП не калиброван" +
              kSep + "ЦАП не калиброван  " + kSep + "Чувствительный элемент неисправен  " + kSep +
              "Концентрация превышает 50% НКПР  "},
    StateCase{{"SecondOnlyWhenFirstIsHigher"}, 30.0f, 40, 20, 0x20,
              kSecond + kSep + "Концентрация превышает 50% НКПР  "}),
    kCaseName);
// clang-format on

TEST(SnapshotFields, ShowThresholdsCodesConcentrationAndState) {
    kalvio::model::PollSnapshot s;
    s.threshold1 = 20;
    s.threshold2 = 65535;
    // Appears twice, as lower-case hex without leading zeros and as decimal: 4096 + 2560 + 32 + 11
    // = 6699.
    s.adcCode1 = 0x1A2B;
    s.adcCode2 = 0;
    s.dacCode = 65535;
    s.concentration = 12.56f;
    // Bit 3 alone. Being non-zero it also rules out kNormal, although 12.56 lies below threshold
    // 20.
    s.stateWord = 8;
    const std::vector<FieldText> expected = {
        {kalvio::ids::sensor_console::kThreshold1Field, "20"},
        {kalvio::ids::sensor_console::kThreshold2Field, "65535"},
        {kalvio::ids::sensor_console::kConcentrationField, "12.56"},
        {kalvio::ids::sensor_console::kAdc1HexField, "1a2b"},
        {kalvio::ids::sensor_console::kAdc2HexField, "0"},
        {kalvio::ids::sensor_console::kDacHexField, "ffff"},
        {kalvio::ids::sensor_console::kAdc1DecField, "6699"},
        {kalvio::ids::sensor_console::kAdc2DecField, "0"},
        {kalvio::ids::sensor_console::kDacDecField, "65535"},
        {kalvio::ids::sensor_console::kStateLine, "ЦАП не калиброван  "},
    };
    EXPECT_EQ(SnapshotFields(s), expected);
}

// A closed port zeroes every field a poll fills, no more and no fewer.
TEST(PortClosed, ZeroesTheNineValuesAndSaysSo) {
    const auto fields = PortClosedFields();
    const auto polled = SnapshotFields(kalvio::model::PollSnapshot{});
    ASSERT_EQ(fields.size(), 10u);
    ASSERT_EQ(polled.size(), fields.size());
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(fields[i].text, "0");
        EXPECT_EQ(fields[i].id, polled[i].id);
    }
    EXPECT_EQ(fields[9], (FieldText{kalvio::ids::sensor_console::kStateLine, " Порт закрыт "}));
}

TEST(GraphSample, IsTwiceThePercentRoundedHalfUp) {
    struct Case {
        float concentration;
        unsigned sample;
    };
    // Doubling 0.24 gives 0.48 and so 0, while 0.25 gives exactly 0.5 and so 1. At the upper end
    // 655.35 doubles to 1310.7 and rounds to 1311.
    for (const Case c : {Case{0.0f, 0}, {0.24f, 0}, {0.25f, 1}, {12.56f, 25}, {50.0f, 100}, {655.35f, 1311}})
        EXPECT_EQ(GraphSample(c.concentration), c.sample) << c.concentration;
}

}  // namespace
}  // namespace kalvio::test
