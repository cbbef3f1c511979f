// The line and the adapter as the simulator plays them: what the tool gets back for one
// request on an echoing, slow-handing, corrupting or noisy line.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "NamedCase.h"
#include "link/Frame.h"
#include "platform/SerialPort.h"
#include "sim/LineFaults.h"
#include "sim/SharedLine.h"

namespace kalvio::test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;
using kalvio::sim::LineFaults;

constexpr int kBaud = 9600;

Bytes ReadOf(int address) {
    link::FrameBuffer frame{};
    const std::size_t length = link::BuildReadRequest(frame, address, 0, 2);
    return Bytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(length));
}

class Line {
public:
    explicit Line(const LineFaults& faults) {
        EXPECT_TRUE(line_.Add({sim::Simulator::Kind::Sensor, 1, kBaud}));
        const std::string path = line_.StartPty({}, nullptr, faults);
        EXPECT_FALSE(path.empty());
        EXPECT_TRUE(port_.Open(path));
        EXPECT_TRUE(port_.Configure(kBaud));
        EXPECT_TRUE(port_.SetTimeouts({60ms, 0ms, 400ms}));
    }
    // What comes back for `request`, and when its first byte came.
    Bytes Ask(const Bytes& request, std::chrono::microseconds* firstByte = nullptr) {
        const auto start = Clock::now();
        EXPECT_EQ(port_.Write(request.data(), request.size()), static_cast<long>(request.size()));
        Bytes got(64);
        const long n = port_.Read(got.data(), 1);
        if (n <= 0) return {};
        if (firstByte) *firstByte = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        const long rest = port_.Read(got.data() + 1, got.size() - 1);
        got.resize(1 + static_cast<std::size_t>(std::max(rest, 0L)));
        return got;
    }

private:
    sim::SharedLine line_;
    platform::SerialPort port_;
};

constexpr std::size_t kReply = 5 + 2 * 2;

TEST(LineFaults, CleanLineAnswersWithTheReplyAlone) {
    Line line({});
    EXPECT_EQ(line.Ask(ReadOf(1)).size(), kReply);
}

TEST(LineFaults, EchoingAdapterHandsBackTheRequestAheadOfTheReply) {
    Line line({.echo = true});
    const Bytes request = ReadOf(1);
    const Bytes got = line.Ask(request);
    ASSERT_EQ(got.size(), request.size() + kReply);
    EXPECT_EQ(Bytes(got.begin(), got.begin() + static_cast<long>(request.size())), request);
}

// An empty address still echoes: the echo is the adapter's, not a unit's.
TEST(LineFaults, EchoComesBackFromAnEmptyAddressToo) {
    Line line({.echo = true});
    EXPECT_EQ(line.Ask(ReadOf(9)), ReadOf(9));
}

// The reply reaches the tool on the adapter's tick, never before the unit could send it.
TEST(LineFaults, LatencyTimerHoldsTheReplyUntilItsTick) {
    Line line({.latencyMs = 40});
    std::chrono::microseconds first{};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(line.Ask(ReadOf(1), &first).size(), kReply);
        // The request (8.3 ms) and the unit's silence (3.6 ms), then up to a tick more.
        EXPECT_GE(first, 11ms);
    }
}

TEST(LineFaults, CorruptionAtEveryByteLeavesTheUnitSilent) {
    Line line({.corruptOneIn = 1});
    EXPECT_TRUE(line.Ask(ReadOf(1)).empty());
}

TEST(LineFaults, BurstOfNoiseReachesTheTool) {
    Line line({.burstBytes = 12, .burstEveryMs = 50});
    std::this_thread::sleep_for(120ms);
    Bytes noise = line.Ask({});
    EXPECT_GE(noise.size(), 12u);
}

struct OptionCase : NamedCase {
    std::vector<const char*> words;
    int used;  // words taken; -1 refused
};

class LineFaultOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(LineFaultOptions, ParseAsTheUsageSays) {
    const OptionCase& c = GetParam();
    LineFaults faults;
    std::string error;
    EXPECT_EQ(sim::ParseLineFault(c.words[0], c.words.size() > 1 ? c.words[1] : nullptr, faults, error), c.used);
    EXPECT_EQ(error.empty(), c.used >= 0);
}

INSTANTIATE_TEST_SUITE_P(Table, LineFaultOptions,
                         ::testing::Values(OptionCase{{"Echo"}, {"--echo"}, 1},
                                           OptionCase{{"Latency"}, {"--latency", "16"}, 2},
                                           OptionCase{{"LatencyZero"}, {"--latency", "0"}, -1},
                                           OptionCase{{"LatencyMissing"}, {"--latency"}, -1},
                                           OptionCase{{"Corrupt"}, {"--corrupt", "1000"}, 2},
                                           OptionCase{{"Burst"}, {"--burst", "12:500"}, 2},
                                           OptionCase{{"BurstWithoutPeriod"}, {"--burst", "12"}, -1},
                                           OptionCase{{"NotALineFault"}, {"sensor:1:9600"}, 0}),
                         kCaseName);

}  // namespace
}  // namespace kalvio::test
