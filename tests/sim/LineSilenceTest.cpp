// A simulated line frames as a real RTU unit does: a frame ends after 3.5 characters of
// silence, and bytes that run on without it belong to the frame before them.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "NamedCase.h"
#include "link/Frame.h"
#include "platform/SerialPort.h"
#include "sim/SharedLine.h"

namespace kalvio::test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// 2400 baud: 14.6 ms of silence end a frame, far more than a test's own jitter between
// reading a reply and sending the next request.
constexpr int kBaud = 2400;
constexpr std::size_t kReplyBytes = 5 + 2 * 2;

Bytes ReadOf(int address) {
    link::FrameBuffer frame{};
    const std::size_t length = link::BuildReadRequest(frame, address, 0, 2);
    return Bytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(length));
}

Bytes Joined(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the tool does between two requests.
enum class Between { Nothing, TheSilence };

struct LineCase : NamedCase {
    std::vector<Bytes> writes;  // each written at once, the next right after the answer
    Between between;
    std::vector<std::size_t> answered;  // bytes heard after each write
};

class LineSilence : public ::testing::TestWithParam<LineCase> {
protected:
    void SetUp() override {
        for (int address : {1, 2}) ASSERT_TRUE(line_.Add({sim::Simulator::Kind::Indicator, address, kBaud}));
        const std::string path = line_.StartPty();
        ASSERT_FALSE(path.empty());
        ASSERT_TRUE(port_.Open(path));
        ASSERT_TRUE(port_.Configure(kBaud));
        ASSERT_TRUE(port_.SetTimeouts({30ms, 0ms, 300ms}));
    }
    // What answers `bytes`: returns as soon as a whole reply is in.
    std::size_t Send(const Bytes& bytes) {
        EXPECT_EQ(port_.Write(bytes.data(), bytes.size()), static_cast<long>(bytes.size()));
        std::uint8_t reply[kReplyBytes];
        const long got = port_.Read(reply, sizeof reply);
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }

    sim::SharedLine line_;
    platform::SerialPort port_;
};

TEST_P(LineSilence, AUnitAnswersOnlyAFrameThatEndedInSilence) {
    const LineCase& c = GetParam();
    std::vector<std::size_t> answered;
    for (const Bytes& bytes : c.writes) {
        if (c.between == Between::TheSilence && !answered.empty()) std::this_thread::sleep_for(20ms);
        answered.push_back(Send(bytes));
    }
    EXPECT_EQ(answered, c.answered);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, LineSilence,
    ::testing::Values(
        LineCase{{"NeighboursAskedAfterTheSilence"},
                 {ReadOf(1), ReadOf(2)},
                 Between::TheSilence,
                 {kReplyBytes, kReplyBytes}},
        // Unit 2 heard unit 1's reply, and the request ran on into it: one garbled frame.
        LineCase{{"ARequestRightAfterAnotherUnitsReply"}, {ReadOf(1), ReadOf(2)}, Between::Nothing, {kReplyBytes, 0}},
        // A unit does not hear its own reply: the next request to it stands alone.
        LineCase{{"TheSameUnitAskedRightAfterItsReply"},
                 {ReadOf(1), ReadOf(1)},
                 Between::Nothing,
                 {kReplyBytes, kReplyBytes}},
        LineCase{{"TwoRequestsInOneBurst"}, {Joined(ReadOf(1), ReadOf(2))}, Between::Nothing, {0}},
        LineCase{{"AGarbledFrameDoesNotSpoilTheNext"},
                 {Joined(ReadOf(1), ReadOf(2)), ReadOf(2)},
                 Between::TheSilence,
                 {0, kReplyBytes}}),
    kCaseName);

}  // namespace
}  // namespace kalvio::test
