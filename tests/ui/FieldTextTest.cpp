/*
 * Runs a table of strings through the bounded text and integer readers, then checks dialog units
 * turned into pixels against figures worked out by hand.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "ui/DialogUnits.h"
#include "ui/FieldText.h"

namespace kalvio::test {

using namespace ui;
namespace {

struct BoundedCase {
    const char* text;
    std::size_t maxChars;
    const char* read;
    int value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BoundedCase.
void PrintTo(const BoundedCase& c, std::ostream* os) { *os << '"' << c.text << "\" at most " << c.maxChars; }

class BoundedReadTest : public ::testing::TestWithParam<BoundedCase> {};

TEST_P(BoundedReadTest, CutsAtCharactersAndReadsTheLeadingInteger) {
    const BoundedCase& c = GetParam();
    EXPECT_EQ(BoundedText(c.text, c.maxChars), c.read);
    EXPECT_EQ(BoundedInteger(c.text, c.maxChars), c.value);
}

// Nineteen digits overflow an int, so the fourth row expects the largest int, 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Fields, BoundedReadTest,
    ::testing::Values(BoundedCase{"25", 19, "25", 25}, BoundedCase{"", 19, "", 0},
                      // the tenth digit falls off a nine-character field
                      BoundedCase{"1234567890", 9, "123456789", 123456789},
                      BoundedCase{"12345678901234567890123", 19, "1234567890123456789", 2147483647},
                      BoundedCase{"-40 % НКПР", 19, "-40 % НКПР", -40}, BoundedCase{"abc12", 19, "abc12", 0},
                      // Cyrillic letters are two bytes each and are never split
                      BoundedCase{"Порог", 3, "Пор", 0}, BoundedCase{"7Ж", 1, "7", 7}, BoundedCase{"Ж7", 2, "Ж7", 0}));

TEST(DialogUnitsTest, ScaleByQuarterAverageWidthAndEighthHeightRounded) {
    const BaseUnits units{6, 13};
    // Position and size are rounded apart, then added: left 11 * 6 / 4 = 16.5 gives 17, plus width
    // 23 makes 40, while scaling the edge 26 directly would give 39.
    EXPECT_EQ(DialogToPixels(units, 0, 0, 4, 8), (Rect{0, 0, 6, 13}));
    // 15 x 13 dialog units: 22.5 rounds to 23, 21.125 to 21
    EXPECT_EQ(DialogToPixels(units, 11, 20, 15, 13), (Rect{17, 33, 40, 54}));
    EXPECT_EQ(DialogToPixelsX({7, 15}, 459), 803);
    EXPECT_EQ(DialogToPixelsY({7, 15}, 316), 593);
}

}  // namespace
}  // namespace kalvio::test
