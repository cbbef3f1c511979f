// The waits of a probe follow the line speed.
#include <gtest/gtest.h>

#include "scan/LineScan.h"
#include "scan/ProbeTiming.h"

namespace kalvio::test {
namespace {

using namespace std::chrono_literals;

TEST(ProbeTiming, WaitsAreTheLinesOwnTimesNotAFixedBound) {
    const scan::ProbeTiming slow = scan::TimingAt(1200);
    const scan::ProbeTiming fast = scan::TimingAt(19200);
    EXPECT_EQ(fast.character, 520us);  // ten bits at 19200 baud
    EXPECT_EQ(slow.request, slow.character * 8);
    EXPECT_EQ(slow.reply, slow.character * 13);
    EXPECT_EQ(fast.firstByte, fast.request + scan::kAnswerDelay + fast.character);
    EXPECT_EQ(slow.silence, slow.character * 7 / 2);
    EXPECT_EQ(scan::ScanFloor(9600), (scan::TimingAt(9600).request + scan::TimingAt(9600).reply) * 247);
}

TEST(SpeedOrder, StoredSpeedFirstThenTheCommonOnesEachOnce) {
    EXPECT_EQ(scan::SpeedOrder(4800), (std::vector<int>{4800, 9600, 19200, 2400, 1200}));
    EXPECT_EQ(scan::SpeedOrder(9600), (std::vector<int>{9600, 19200, 4800, 2400, 1200}));
    EXPECT_EQ(scan::SpeedOrder(57600), (std::vector<int>{9600, 19200, 4800, 2400, 1200}));
}

}  // namespace
}  // namespace kalvio::test
