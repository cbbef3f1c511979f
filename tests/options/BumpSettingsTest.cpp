// The bump test's rules as the settings give them: the defaults, and a stored value only
// when it is a whole number in its range.
#include "ConsoleFixture.h"
#include "LinkSettings.h"
#include "NamedCase.h"
#include "options/BumpSettings.h"

namespace kalvio::test {
namespace {

struct LimitsCase : NamedCase {
    const char* tolerance;  // nullptr: not stored
    const char* timeLimit;
    int expectedTolerance;
    int expectedTimeLimit;
};

class BumpSettings : public ConsoleTest, public ::testing::WithParamInterface<LimitsCase> {};

TEST_P(BumpSettings, TakeAWholeNumberInItsRangeOrTheDefault) {
    const LimitsCase& c = GetParam();
    std::vector<std::pair<std::string, std::string>> values;
    if (c.tolerance) values.emplace_back(options::kBumpToleranceValue, c.tolerance);
    if (c.timeLimit) values.emplace_back(options::kBumpTimeLimitValue, c.timeLimit);
    if (!values.empty()) WriteSettings(values);
    const bump::Limits limits = options::StoredBumpLimits();
    EXPECT_EQ(limits.tolerancePercent, c.expectedTolerance);
    EXPECT_EQ(limits.timeLimitSeconds, c.expectedTimeLimit);
}

INSTANTIATE_TEST_SUITE_P(Values, BumpSettings,
                         ::testing::Values(LimitsCase{{"NoneStored"}, nullptr, nullptr, 10, 60},
                                           LimitsCase{{"Stored"}, "5", "120", 5, 120},
                                           LimitsCase{{"AtTheEnds"}, "50", "5", 50, 5},
                                           LimitsCase{{"OutOfRange"}, "0", "601", 10, 60},
                                           LimitsCase{{"NotWhole"}, "7.5", "60s", 10, 60}),
                         kCaseName);

}  // namespace
}  // namespace kalvio::test
