// The serial link on the lines engineers meet: an echoing RS-485 adapter, a slow unit,
// a line that corrupts bytes. Each line is met with the link's options off (as it always
// behaved) and on (it recovers).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LinkSettings.h"
#include "NamedCase.h"
#include "RecordingMessageSink.h"
#include "RecordingSleeper.h"
#include "link/ComPort.h"
#include "link/LineOptions.h"
#include "link/LinkMessages.h"
#include "sim/SharedLine.h"
#include "sim/Simulator.h"

namespace kalvio::test {

using namespace link;
namespace {

using kalvio::sim::Direction;
using kalvio::sim::LineFaults;
using kalvio::sim::Simulator;

void UseLineOptions(const LineOptions& o) {
    namespace names = line_option_names;
    WriteSettings({{names::kAdapterEcho, o.adapterEcho ? "1" : "0"},
                   {names::kReplyTimeout, std::to_string(o.replyTimeoutMs)},
                   {names::kRepeatAfterSilence, o.repeatAfterSilence ? "1" : "0"},
                   {names::kRs485Direction, o.rs485Direction ? "1" : "0"}});
}

int RequestsHeard(Simulator& sim) {
    int n = 0;
    for (const auto& e : sim.Log().Entries()) n += e.direction == Direction::Received ? 1 : 0;
    return n;
}

class FieldLine : public ::testing::Test {
protected:
    // The options must not outlive the case: the program's other links run without them.
    void TearDown() override {
        link.Close();
        RemoveSettings();
    }

    // The unit on a line paced at the tool's speed, as a real one is.
    void Start(const LineFaults& line, const LineOptions& options) {
        std::string error;
        const std::string path = sim->StartPty({}, -1, &error, line);
        ASSERT_FALSE(path.empty()) << error;
        UseSerialLink(path);
        UseLineOptions(options);
        ASSERT_EQ(link.Open(), 1);
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& shown : messages->All()) out.push_back(shown.text);
        return out;
    }

    RecordingSleeper sleeper;
    std::unique_ptr<RecordingMessageSink> messages = std::make_unique<RecordingMessageSink>();
    std::unique_ptr<Simulator> sim = Simulator::Sensor(1);
    CComPort link;
};

struct LineCase : NamedCase {
    LineFaults line;
    const char* unitFault;  // a control command, or nullptr
    LineOptions options;
    int result;
    std::string message;  // "" for none
    int requests;         // what the unit heard
};

const std::string kEchoed = std::string(link_text::kNoLink) + "\n" + link_text::kAdapterEchoes;

LineOptions Echo() {
    LineOptions o;
    o.adapterEcho = true;
    return o;
}
LineOptions Timeout(int ms) {
    LineOptions o;
    o.replyTimeoutMs = ms;
    return o;
}

const LineCase kLines[] = {
    {{"CleanLineOptionsOff"}, {}, nullptr, {}, 1, "", 1},
    {{"CleanLineEchoRemovalOn"}, {}, nullptr, Echo(), 1, "", 1},
    // Off, every reply starts with the request: the adapter is named, not the unit.
    {{"EchoingAdapterOptionsOff"}, {.echo = true}, nullptr, {}, 0, kEchoed, 4},
    {{"EchoingAdapterEchoRemovalOn"}, {.echo = true}, nullptr, Echo(), 1, "", 1},
    {{"EchoingAdapterBehindLatencyTimer"}, {.echo = true, .latencyMs = 16}, nullptr, Echo(), 1, "", 1},
    // A silent exchange ends at once, as it always did.
    {{"UnitAfterTwoSecondsOptionsOff"}, {}, "fault slow 2200", {}, 0, link_text::kNotConnected, 1},
    {{"UnitAfterTwoSecondsLongerTimeout"}, {}, "fault slow 2200", Timeout(3000), 1, "", 1},
};

class FieldLineCases : public FieldLine, public ::testing::WithParamInterface<LineCase> {};

TEST_P(FieldLineCases, ReadEndsAsTheLineAndOptionsSay) {
    const LineCase& c = GetParam();
    if (c.unitFault) {
        ASSERT_EQ(sim->Control(c.unitFault).rfind("ok", 0), 0u);
    }
    Start(c.line, c.options);
    FrameBuffer reply{};
    EXPECT_EQ(link.ReadRegisters(0, 4, reply), c.result);
    if (c.result == 1) {
        EXPECT_EQ(ReplyWord(reply, 0), sim->Register(0));
    }
    EXPECT_EQ(Texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    EXPECT_EQ(RequestsHeard(*sim), c.requests);
}

INSTANTIATE_TEST_SUITE_P(Lines, FieldLineCases, ::testing::ValuesIn(kLines), kCaseName);

// Writes answer with the first bytes of their own request: the echo must not pass for
// the confirmation, and the confirmation behind it must.
TEST_F(FieldLine, EchoRemovalConfirmsAWriteByTheUnitsReply) {
    Start({.echo = true}, Echo());
    const std::uint16_t value = 33;
    EXPECT_EQ(link.WriteRegisters(20, 1, &value), 1);
    EXPECT_EQ(sim->Register(20), 33);
    EXPECT_TRUE(Texts().empty());
}

// With an echo but no unit, the echo alone is no answer: the unit is silent.
TEST_F(FieldLine, EchoRemovalLeavesASilentUnitSilent) {
    ASSERT_EQ(sim->Control("fault silent"), "ok silent");
    Start({.echo = true}, Echo());
    FrameBuffer reply{};
    EXPECT_EQ(link.ReadRegisters(0, 4, reply), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{link_text::kNotConnected});
}

// A reply that comes just after its request gave up is dropped before the next request,
// never taken for that one's: both read four registers, from other places.
TEST_F(FieldLine, LateReplyIsNeverTakenForTheNextRequests) {
    ASSERT_TRUE(sim->SetRegister(10, 1010));
    ASSERT_TRUE(sim->SetRegister(0, 1));
    ASSERT_EQ(sim->Control("fault slow 2090"), "ok slow 2090");
    Start({}, {});
    FrameBuffer reply{};
    EXPECT_EQ(link.ReadRegisters(0, 4, reply), 0);
    ASSERT_EQ(sim->Control("fault clear slow").rfind("ok", 0), 0u);
    ASSERT_EQ(link.ReadRegisters(10, 4, reply), 1);
    EXPECT_EQ(ReplyWord(reply, 0), 1010);
}

// One byte in a few hundred changed on the wire: a corrupted request goes unanswered.
// Off, the exchange ends at the first silence; with one repeat, every read gets through.
TEST_F(FieldLine, RepeatAfterSilenceRidesOutCorruptedRequests) {
    const LineFaults noisy{.corruptOneIn = 150, .seed = 7};
    for (const bool repeat : {false, true}) {
        SCOPED_TRACE(repeat ? "one repeat after silence" : "options off");
        sim = Simulator::Sensor(1);
        messages.reset();
        messages = std::make_unique<RecordingMessageSink>();
        LineOptions options = Timeout(300);
        options.repeatAfterSilence = repeat;
        Start(noisy, options);
        int failed = 0;
        FrameBuffer reply{};
        for (int i = 0; i < 40; ++i) failed += link.ReadRegisters(0, 4, reply) ? 0 : 1;
        link.Close();
        if (repeat) {
            EXPECT_EQ(failed, 0);
            EXPECT_TRUE(Texts().empty());
        } else {
            EXPECT_GT(failed, 0);
        }
    }
}

// A unit at another speed hears garbage and stays silent: the link says what it always
// said (the console's hints are what tell of the speed).
TEST_F(FieldLine, UnitAtAnotherSpeedIsSilentAsBefore) {
    kalvio::sim::SharedLine line;
    ASSERT_TRUE(line.Add({Simulator::Kind::Sensor, 1, 19200}));
    const std::string path = line.StartPty();
    ASSERT_FALSE(path.empty());
    UseSerialLink(path, 1, 9600);
    ASSERT_EQ(link.Open(), 1);
    FrameBuffer reply{};
    EXPECT_EQ(link.ReadRegisters(0, 4, reply), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{link_text::kNotConnected});
    link.Close();
}

// A pseudo-terminal has no RS-485 transceiver: the driver refuses, the user reads why,
// and the line is used without it.
TEST_F(FieldLine, RefusedDirectionControlIsToldAndTheLineStillWorks) {
    LineOptions options;
    options.rs485Direction = true;
    Start({}, options);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].rfind("Драйвер порта не включил управление направлением RS-485 (", 0), 0u);
    FrameBuffer reply{};
    EXPECT_EQ(link.ReadRegisters(0, 4, reply), 1);
}

}  // namespace
}  // namespace kalvio::test
