/*
 * Checks how a concentration is written as text with four significant digits. Words take two
 * paths: one turns the word into a float and formats that, the other is given the word itself.
 * Trailing zeros go but the point stays, and small values take a three-digit exponent. The paths
 * part at zero, written 0. by the first and 0.0 by the second.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/ConcentrationText.h"
#include "model/Decode.h"

namespace kalvio::test {
namespace {

using kalvio::model::Concentration;
using kalvio::model::ConcentrationText;
using kalvio::model::RecordConcentrationText;

struct TextCase {
    std::uint16_t word;
    const char* text;
};

// The sensor console shows register 30 / 100 as a float.
class SensorConcentrationText : public ::testing::TestWithParam<TextCase> {};

TEST_P(SensorConcentrationText, ShowsFourSignificantDigits) {
    EXPECT_EQ(ConcentrationText(Concentration(GetParam().word)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Words, SensorConcentrationText,
                         ::testing::Values(TextCase{1256, "12.56"}, TextCase{1200, "12."}, TextCase{50, "0.5"},
                                           TextCase{5, "5.e-002"}, TextCase{0, "0."}));

// The indicator console's cells show the record's word, 0 as "0.0".
class RecordText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RecordText, ShowsFourSignificantDigits) { EXPECT_EQ(RecordConcentrationText(GetParam().word), GetParam().text); }

// The nearest float to 100.05 lies just above it and the nearest to 655.35 just below, which fits
// 10005 ending as 100.1 and 65535 as 655.3.
INSTANTIATE_TEST_SUITE_P(Words, RecordText,
                         ::testing::Values(TextCase{0, "0.0"}, TextCase{1, "1.e-002"}, TextCase{5, "5.e-002"},
                                           TextCase{9, "9.e-002"}, TextCase{10, "0.1"}, TextCase{12, "0.12"},
                                           TextCase{50, "0.5"}, TextCase{500, "5."}, TextCase{1357, "13.57"},
                                           TextCase{1950, "19.5"}, TextCase{2000, "20."}, TextCase{10005, "100.1"},
                                           TextCase{65535, "655.3"}));

TEST(ConcentrationTextRounding, CarryMovesToTheNextDecade) {
    // Rounding 9.9996 to four digits gives 10.00: the form follows the rounded value.
    EXPECT_EQ(ConcentrationText(9.9996f), "10.");
    // Four digits of 0.099996 are 0.1000, so it leaves the exponent form that 0.09 takes.
    EXPECT_EQ(ConcentrationText(0.099996f), "0.1");
    EXPECT_EQ(ConcentrationText(12346.0f), "1.235e+004");
}

}  // namespace
}  // namespace kalvio::test
