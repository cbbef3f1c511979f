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
    EXPECT_EQ(scan::ScanFloor(9600), scan::TimingAt(9600).firstByte * 247);
}

// A unit answers only after its own 3.5 characters of silence: a quick look that does not
// wait for it calls every sound unit late at the slow speeds.
TEST(ProbeTiming, TheQuickLookWaitsForTheUnitsSilenceAndLateAllowsForAnAdapter) {
    const scan::ProbeTiming fast = scan::TimingAt(19200);
    EXPECT_EQ(fast.silence, 1823us);                   // 3.5 characters, rounded up
    EXPECT_EQ(scan::TimingAt(38400).silence, 1750us);  // fixed above 19200
    EXPECT_EQ(scan::TimingAt(1200).silence, 29167us);
    for (int baud : {1200, 2400, 4800, 9600, 19200}) {
        const scan::ProbeTiming t = scan::TimingAt(baud);
        EXPECT_EQ(t.firstByte, t.request + t.silence + scan::kAnswerDelay + t.character) << baud;
        EXPECT_EQ(t.lateAfter, t.firstByte + 16ms) << baud;
    }
}

TEST(SpeedOrder, StoredSpeedFirstThenTheCommonOnesEachOnce) {
    EXPECT_EQ(scan::SpeedOrder(4800), (std::vector<int>{4800, 9600, 19200, 2400, 1200}));
    EXPECT_EQ(scan::SpeedOrder(9600), (std::vector<int>{9600, 19200, 4800, 2400, 1200}));
    EXPECT_EQ(scan::SpeedOrder(57600), (std::vector<int>{9600, 19200, 4800, 2400, 1200}));
}

}  // namespace
}  // namespace kalvio::test
