// The register writer: its rules, what goes on the wire and what it reports.
#include "BrowserFixture.h"
#include "LinkFixture.h"
#include "NamedCase.h"
#include "RecordingRecorder.h"
#include "SimTraffic.h"
#include "link/ComPort.h"
#include "link/LinkMessages.h"
#include "model/IndicatorMap.h"
#include "registers/WriteRegister.h"
#include "resources/ids/RegisterWriterIds.h"

namespace kalvio::test {

using namespace link;
using registers::CWriteRegister;
namespace {

using ::testing::IsEmpty;
using namespace ids::register_writer;
namespace script = ui::script;

// A unit at address 1 on a pseudo-terminal, reached with no write preparation unless a
// test asks for the direct device mode.
class WriterTest : public BrowserTest {
protected:
    // The members exist before this body runs, so the peer already has a path to hand over.
    WriterTest() { UseSerialLink(peer.Path()); }
    // Runs before any member is destroyed, so the port lets go of the line while the peer at its
    // other end still exists.
    ~WriterTest() override { port.Close(); }

    // Types the register and the value, presses "Запись" and leaves once the write is over.
    void Write(int mode, const std::string& number, const std::string& value, CConnect* link) {
        // The script is handed over before RunModal, which plays it. It first checks that the
        // dialog opens with "1" in both fields, then types over them. The exit button is clicked
        // only after it is enabled, because the write is still going on until then.
        backend.OnOpen(kTemplate,
                       {script::Do([](ui::Dialog& d) {
                            EXPECT_EQ(d.Text(kRegisterField), "1");
                            EXPECT_EQ(d.Text(kValueField), "1");
                        }),
                        script::Type(kRegisterField, number), script::Type(kValueField, value), script::Click(kWrite),
                        script::WaitUntil([](ui::Dialog& d) { return d.IsEnabled(kExit); }), script::Click(kExit)});
        CWriteRegister writer(link, mode);
        // Has to be set before the dialog runs, as the entry is made during the write.
        writer.record = &recorder;
        EXPECT_EQ(writer.RunModal(), 0);
    }

    // The one entry of the service record, for register `number` set to `value`.
    void ExpectRecorded(int number, int value, journal::Outcome outcome, const std::string& why = {}) {
        // The register number is part of the entry's value name and the value is stored as decimal
        // text. `why` stays empty for a confirmed write and holds the refusal text otherwise.
        ExpectRecordedOnce(recorder,
                           {CWriteRegister::kProcedure,
                            {},
                            {{CWriteRegister::kValueName + std::to_string(number), std::to_string(value)}}},
                           outcome, why);
    }

    RecordingRecorder recorder;
    // Declared before the peer, which takes its responder from the bank while being constructed;
    // members are built in the order they are declared.
    RegisterBank bank;
    ScriptedRtuPeer peer{bank.AsResponder()};
    RecordingSleeper sleeper;
    CComPort port;
};

struct WriteCase : NamedCase {
    int mode;
    // Kept as text so that the table can hold input that is no number at all or does not fit an
    // int. "4294967297" is 2^32 + 1 and would turn into 1 if it were cut to 32 bits.
    const char* number;
    const char* value;
    // The one message expected; a second one fails the test as well.
    const char* message;
    // Counts from 0 while the typed number counts from 1, so "40" expects 39. The value -1 also
    // selects the branch of the test where nothing may be sent or recorded.
    int holding;  // the register written, -1 for none
    // The 16 bits on the wire. Negative input goes out in two's complement, so "-1" expects 65535
    // and "-32768" expects 32768. Rows that are refused leave it at 0 and it is not looked at.
    std::uint16_t word;
};

class WriterRules : public WriterTest, public ::testing::WithParamInterface<WriteCase> {};

// The table walks both limits from either side: values from -32768 to 65500 are written, while
// -32769 and 65501 are refused. The last register is 40 for the sensor unit modes shown and 1350
// for the indicator unit.
TEST_P(WriterRules, WriteOnlyWhatPassesTheirChecks) {
    const auto c = GetParam();
    // Set for every row, though only the routed mode adds it: there "1" lands on holding register
    // 800, while in the direct mode "1" still lands on 0.
    RegisterBase = 800;
    Write(c.mode, c.number, c.value, &port);
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{c.message});
    // What the unit confirmed is news, not a warning.
    ASSERT_EQ(backend.Messages().size(), 1u);
    EXPECT_EQ(backend.Messages()[0].kind,
              c.holding < 0 ? platform::MessageKind::Warning : platform::MessageKind::Information);
    // Refused input must leave no trace on the wire or in the record. The typed text is parsed
    // only in the other branch, since std::stoi would throw on "abc" or "4294967297".
    if (c.holding < 0) {
        EXPECT_THAT(peer.Requests(), IsEmpty());
        EXPECT_THAT(recorder.Entries(), IsEmpty());
    } else {
        // Exactly one request is expected: Modbus function 16, one register, one word. For the
        // record std::stoi stops at the first character that is no digit, so "-32768x" is expected
        // there as -32768.
        EXPECT_EQ(Traffic(peer), (std::vector<Seen>{{16, c.holding, 1, {c.word}}}));
        // As typed, not as sent: -1, not 65535.
        ExpectRecorded(std::stoi(c.number), std::stoi(c.value), journal::Outcome::Confirmed);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, WriterRules, ::testing::Values(
    WriteCase{{"FirstRegisterOfTheSensorUnit"}, kDirectMode, "1", "1", CWriteRegister::kWritten, 0, 1},
    WriteCase{{"LastOfTheSensorUnit"}, kNewUnitMode, "40", "7", CWriteRegister::kWritten, 39, 7},
    WriteCase{{"PastTheSensorUnit"}, kDirectMode, "41", "1", CWriteRegister::kNoSuchRegister, -1, 0},
    WriteCase{{"LastOfTheIndicatorUnit"}, kIndicatorMode, "1350", "1", CWriteRegister::kWritten, 1349, 1},
    WriteCase{{"PastTheIndicatorUnit"}, kIndicatorMode, "1351", "1", CWriteRegister::kNoSuchRegister, -1, 0},
    WriteCase{{"RegisterZero"}, kDirectMode, "0", "1", CWriteRegister::kRegisterBelowOne, -1, 0},
    WriteCase{{"RegisterNotANumber"}, kDirectMode, "abc", "1", CWriteRegister::kRegisterBelowOne, -1, 0},
    WriteCase{{"RegisterThatWouldWrapToOne"}, kIndicatorMode, "4294967297", "1", CWriteRegister::kNoSuchRegister, -1, 0},
    WriteCase{{"Value65500"}, kDirectMode, "1", "65500", CWriteRegister::kWritten, 0, 65500},
    WriteCase{{"Value65501"}, kDirectMode, "1", "65501", CWriteRegister::kValueTooLarge, -1, 0},
    WriteCase{{"ValueThatWouldWrapToOne"}, kDirectMode, "1", "4294967297", CWriteRegister::kValueTooLarge, -1, 0},
    WriteCase{{"MinusOneIs65535"}, kDirectMode, "1", "-1", CWriteRegister::kWritten, 0, 65535},
    WriteCase{{"Zero"}, kDirectMode, "1", "0", CWriteRegister::kWritten, 0, 0},
    WriteCase{{"LargestSigned"}, kDirectMode, "1", "32767", CWriteRegister::kWritten, 0, 32767},
    WriteCase{{"SmallestSignedIs32768"}, kDirectMode, "1", "-32768", CWriteRegister::kWritten, 0, 32768},
    WriteCase{{"SmallestSignedWithTrailingText"}, kDirectMode, "1", "-32768x", CWriteRegister::kWritten, 0, 32768},
    WriteCase{{"BelowTheSmallestSigned"}, kDirectMode, "1", "-32769", CWriteRegister::kValueTooSmall, -1, 0},
    WriteCase{{"ValueThatWouldWrapToOneFromBelow"}, kDirectMode, "1", "-65535", CWriteRegister::kValueTooSmall, -1, 0},
    WriteCase{{"ValueThatWouldWrapToZero"}, kDirectMode, "1", "-65536", CWriteRegister::kValueTooSmall, -1, 0},
    WriteCase{{"SmallestInt"}, kDirectMode, "1", "-2147483648", CWriteRegister::kValueTooSmall, -1, 0},
    WriteCase{{"BelowTheIntRange"}, kDirectMode, "1", "-2147483649", CWriteRegister::kValueTooSmall, -1, 0},
    WriteCase{{"FarBelowTheIntRange"}, kDirectMode, "1", "-99999999999999999999", CWriteRegister::kValueTooSmall, -1, 0},
    WriteCase{{"LargestWord"}, kDirectMode, "1", "65535", CWriteRegister::kValueTooLarge, -1, 0},
    WriteCase{{"PastTheLargestWord"}, kDirectMode, "1", "65536", CWriteRegister::kValueTooLarge, -1, 0},
    WriteCase{{"AboveTheIntRange"}, kDirectMode, "1", "2147483648", CWriteRegister::kValueTooLarge, -1, 0},
    WriteCase{{"BehindTheIndicatorUnitAtTheBase"}, kRoutedMode, "1", "1", CWriteRegister::kWritten, 800, 1}),
    kCaseName);
// clang-format on

TEST_F(WriterTest, WithoutALinkNothingIsSentOrSaid) {
    // The script still has to reach the exit button, so this also shows that the dialog can be
    // used and closed with a null link.
    Write(kDirectMode, "1", "1", nullptr);
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
}

TEST_F(WriterTest, AnExceptionReplyIsNotAWrite) {
    // Holding register 4 is the one typed as 5.
    bank.Misbehave(4, Misbehaviour::Exception);
    Write(kIndicatorMode, "5", "1", &port);
    // The order matters: the link's own message comes first, then the writer's verdict.
    EXPECT_EQ(backend.MessageTexts(), (std::vector<std::string>{link_text::kNoLink, link_text::kNotWritten}));
    for (const ui::ShownMessage& shown : backend.Messages())
        EXPECT_EQ(shown.kind, platform::MessageKind::Warning) << shown.text;
    // The record carries the reason and not just the failure: the text for exception code 2, which
    // the unit's reply brought.
    ExpectRecorded(5, 1, journal::Outcome::Refused, link_text::Refusal(2));
}

TEST_F(WriterTest, AFailedPreparationStepIsNotAWrite) {
    // Brings back the preparation that the fixture otherwise leaves out; without it the write
    // would go straight to register 0 and succeed.
    port.SetDeviceMode(kDirectMode);
    // Holding register 25 is not the one being written, so the refusal comes from a preparation
    // step.
    bank.Misbehave(25, Misbehaviour::Exception);
    Write(kDirectMode, "1", "1", &port);
    EXPECT_EQ(backend.MessageTexts(), (std::vector<std::string>{link_text::kNoLink, link_text::kNotWritten}));
    // Nothing but reads (function 3) may have gone out: the failure has to stop the sequence
    // before the first write. Both the messages and the record are then the same as for a refused
    // write.
    for (const auto& s : Traffic(peer)) EXPECT_EQ(s.function, 3) << s;
    ExpectRecorded(1, 1, journal::Outcome::Refused, link_text::Refusal(2));
}

// Runs the writer against a simulated unit instead of the scripted peer, so a write can be
// followed through to the register it changes.
class WriterOnSimulator : public BrowserTest, protected SimulatedUnit {
protected:
    RecordingSleeper sleeper;
};

TEST_F(WriterOnSimulator, BehindTheIndicatorUnitOverTcpWritesTheRoutedUnitAtBase1200) {
    Serve(sim::Simulator::Indicator({5, 7, 9}), true);
    const std::uint16_t id = 7;
    // The route is set up as the indicator unit wants it: first the id of the unit to reach, then
    // the command that acts on it. The assertions stop the test here, since without a route the
    // write below would prove nothing.
    ASSERT_EQ(link->WriteRegisters(model::indicator::kRouteId, 1, &id), 1);
    ASSERT_EQ(link->WriteRegister21(model::indicator::kCommandRouteTcp), 1);
    // Drops the requests that set up the route, so that the traffic compared below comes from the
    // dialog alone.
    unit->Log().Clear();
    // The window's first register is 1200, so typed register 2 goes to 1200 + 2 - 1 = 1201.
    RegisterBase = model::indicator::kRouteWindowTcp;
    backend.OnOpen(
        kTemplate,
        {script::Type(kRegisterField, "2"), script::Type(kValueField, "45"), script::Click(kWrite),
         // The write is over once its message was answered and the buttons are back.
         script::WaitUntil([&](ui::Dialog& d) { return !backend.MessageTexts().empty() && d.IsEnabled(kExit); }),
         script::Click(kExit)});
    CWriteRegister(link.get(), kRoutedMode).RunModal();
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{CWriteRegister::kWritten});
    std::vector<Seen> writes;
    // Other functions are left out of the comparison; what counts is that there was one write and
    // where it went.
    for (const auto& s : Traffic())
        if (s.function == 16) writes.push_back(s);
    EXPECT_EQ(writes, (std::vector<Seen>{{16, 1201, 1, {45}}}));
    // The traffic shows only what the indicator unit received. This shows that the value was
    // passed on to unit 7.
    EXPECT_EQ(unit->Register(1, 7), 45);  // threshold 2 of the routed unit
}

}  // namespace
}  // namespace kalvio::test
