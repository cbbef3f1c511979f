// The poll period read back from a unit's traffic log, as the harness and the benches
// report it.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "sim/PollPeriod.h"

namespace kalvio::test {
namespace {

// Unit 1, function 3, 0x20 = 32 registers from register 0, then the checksum.
constexpr const char* kPoll = "01 03 00 00 00 20 44 12";

// An empty `milliseconds` means that the log must give no period; `gaps` is then not compared.
struct PeriodCase {
    const char* what;
    std::string log;
    std::optional<double> milliseconds;
    std::size_t gaps;
};

// std::to_string writes six decimals, so 0.1 becomes "0.100000 rtu rx ...".
std::string Received(double seconds, const std::string& bytes) {
    return std::to_string(seconds) + " rtu rx " + bytes + "\n";
}

class PollPeriodFromLog : public testing::TestWithParam<PeriodCase> {};

TEST_P(PollPeriodFromLog, IsTheMedianGapBetweenReceiptsOfTheFirstRequest) {
    SCOPED_TRACE(GetParam().what);
    std::istringstream log(GetParam().log);
    const auto period = sim::MeasurePollPeriod(log);
    // Both sides must agree on whether there is a period before either is dereferenced; the return
    // below then ends the cases that have none.
    ASSERT_EQ(period.has_value(), GetParam().milliseconds.has_value());
    if (!period) return;
    EXPECT_NEAR(period->milliseconds, *GetParam().milliseconds, 0.01);
    EXPECT_EQ(period->gaps, GetParam().gaps);
    EXPECT_EQ(period->request, kPoll);
}

// In the first case the polls at 0.1, 0.75 and 1.4 s leave two gaps of 650 ms, and the write at
// 0.4 s does not split one. In the second the gaps are 650, 4350 and 651 ms; sorted, 651 is in the
// middle, where a mean would give about 1884.
INSTANTIATE_TEST_SUITE_P(
    Logs, PollPeriodFromLog,
    testing::Values(
        PeriodCase{"replies, a write and notes between the polls are not polls",
                   "0.000000 rtu -- listening\n" + Received(0.1, kPoll) + "0.150000 rtu tx 01 03 40 00\n" +
                       Received(0.4, "01 06 00 05 00 01 58 0B") + "0.450000 rtu tx 01 06 00 05 00 01 58 0B\n" +
                       Received(0.75, kPoll) + Received(1.4, kPoll),
                   650.0, 2},
        PeriodCase{"a reconnection's long gap does not move the median",
                   Received(0.0, kPoll) + Received(0.65, kPoll) + Received(5.0, kPoll) + Received(5.651, kPoll), 651.0,
                   3},
        PeriodCase{"an even count takes the lower middle gap",
                   Received(0.0, kPoll) + Received(0.6, kPoll) + Received(1.3, kPoll) + Received(2.0, kPoll) +
                       Received(2.8, kPoll),
                   700.0, 4},
        PeriodCase{"lines that are no entries are passed over",
                   "garbage\n\n" + Received(1.0, kPoll) + "1.2 rtu\n" + Received(1.5, kPoll), 500.0, 1},
        PeriodCase{"one receipt gives no period", Received(0.0, kPoll) + "0.1 rtu tx 01 03 40 00\n", std::nullopt, 0},
        PeriodCase{"an empty log gives none", "", std::nullopt, 0}));

}  // namespace
}  // namespace kalvio::test
