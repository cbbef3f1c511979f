/*
 * Drives a serial CComPort against a scripted unit on a pseudo-terminal and checks four things:
 * the requests that reached the unit, the results returned, the messages shown and the waits asked
 * for. The fixture writes the settings first, because the link takes them up when it opens, and a
 * read or write on a closed link opens the port by itself. Later cases make the unit reply badly,
 * late or not at all, make the port fail to open, and let two threads share one link.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <utility>

#include <grp.h>
#include <sys/stat.h>

#include "FakeDeviceFolder.h"
#include "LinkFixture.h"
#include "NamedCase.h"
#include "link/ComPort.h"
#include "link/LinkMessages.h"
#include "WithoutFileOverride.h"

namespace kalvio::test {

using namespace link;
namespace {

using namespace std::chrono_literals;

// The expected values of a read request in Traffic(), since a function 3 request carries none.
const std::vector<std::uint16_t> kNone;

// A serial link to a scripted unit at address 1 on a pseudo-terminal.
class ComPortTest : public ::testing::Test {
protected:
    // RegisterBase is global and shifts the addresses of some operations, so a value left by
    // another case would change the expected traffic.
    void SetUp() override {
        RegisterBase = 0;
        Configure(peer.Path(), "1");
    }
    // Only the stored settings change here; a link that is already open sees nothing of them until
    // its next Open().
    void Configure(const std::string& port, const std::string& unit, const std::string& baud = "9600") {
        WriteSettings({{"PortName", port}, {"BaudRate", baud}, {"NumberDevice", unit}, {"TypeConnect", "1"}});
    }
    std::vector<std::string> Messages() const { return messages.TextsOfThisThread(); }

    // The order of these members matters: the peer's initializer uses the bank, and the link,
    // declared last, is destroyed first, while the unit, sleeper and message sink still exist.
    RegisterBank bank;
    ScriptedRtuPeer peer{bank.AsResponder()};
    RecordingSleeper sleeper;
    RecordingMessageSink messages;
    CComPort link;
};

// Reply words are counted from the first register read; the read starts at 0, so word 30 is
// register 30. The 32 registers go out as a single request.
TEST_F(ComPortTest, ReadsRegistersFromTheReplyOffsets) {
    bank.Set(0, 20);
    bank.Set(30, 1951);
    FrameBuffer reply{};
    ASSERT_EQ(link.ReadRegisters(0, 32, reply), 1);
    EXPECT_EQ(ReplyWord(reply, 0), 20);
    EXPECT_EQ(ReplyWord(reply, 30), 1951);
    EXPECT_EQ(Traffic(peer), (std::vector<Seen>{{3, 0, 32, kNone}}));
    EXPECT_TRUE(Messages().empty());
}

// A count on one side of a waiting-time threshold and the single wait expected for it.
struct WaitCase : NamedCase {
    bool write;
    int count;
    long waitMs;
};

class ComPortWaits : public ComPortTest, public ::testing::WithParamInterface<WaitCase> {};

// The waits are compared as a whole list, so a second wait in the same exchange fails too. The
// device mode is left alone, so a write brings no preparation exchanges with waits of their own.
TEST_P(ComPortWaits, WaitsBetweenRequestAndReplyByCount) {
    const auto c = GetParam();
    std::vector<std::uint16_t> values(static_cast<std::size_t>(c.count), 7);
    FrameBuffer reply{};
    const int ok = c.write ? link.WriteRegisters(40, c.count, values.data()) : link.ReadRegisters(0, c.count, reply);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(sleeper.WaitsOfThisThread(), std::vector<long>{c.waitMs});
}

// Each pair straddles a threshold: reading 60 registers waits 100 ms and 61 waits 200, while
// writing 5 waits 200 ms and 6 waits 400.
INSTANTIATE_TEST_SUITE_P(Serial, ComPortWaits,
                         ::testing::Values(WaitCase{{"Read60"}, false, 60, 100}, WaitCase{{"Read61"}, false, 61, 200},
                                           WaitCase{{"Write5"}, true, 5, 200}, WaitCase{{"Write6"}, true, 6, 400}),
                         kCaseName);

// The number of requests is the bad replies plus the good one, up to the limit of attempts: three
// bad replies to a read and then a good one make 4 requests and result 1.
struct RetryCase : NamedCase {
    bool write;
    Misbehaviour how;
    int times;  // bad replies before a good one; -1 always bad
    int requests;
    int result;
    std::vector<std::string> messages;
};

class ComPortRetries : public ComPortTest, public ::testing::WithParamInterface<RetryCase> {};

// The message list is compared whole: a failure is told once, after the last attempt, and an
// exchange that recovers shows nothing.
TEST_P(ComPortRetries, RepeatsOnlyBadRepliesThenGivesUpWithItsMessage) {
    const auto& c = GetParam();
    bank.Misbehave(10, c.how, c.times);
    const std::uint16_t value = 5;
    FrameBuffer reply{};
    const int ok = c.write ? link.WriteRegisters(10, 1, &value) : link.ReadRegisters(10, 2, reply);
    EXPECT_EQ(ok, c.result);
    EXPECT_EQ(static_cast<int>(peer.Requests().size()), c.requests);
    EXPECT_EQ(Messages(), c.messages);
}

// A read is tried 4 times at most and a write 5 times. ReadBadCrcThrice and
// WriteExceptionFourTimes succeed on exactly the last attempt, which pins both limits from below;
// the Always cases pin them from above.
INSTANTIATE_TEST_SUITE_P(
    Serial, ComPortRetries,
    ::testing::Values(RetryCase{{"ReadBadCrcAlways"}, false, Misbehaviour::BadCrc, -1, 4, 0, {link_text::kNoLink}},
                      RetryCase{
                          {"ReadExceptionAlways"}, false, Misbehaviour::Exception, -1, 4, 0, {link_text::kNoLink}},
                      RetryCase{{"ReadBadCrcOnce"}, false, Misbehaviour::BadCrc, 1, 2, 1, {}},
                      RetryCase{{"ReadBadCrcThrice"}, false, Misbehaviour::BadCrc, 3, 4, 1, {}},
                      RetryCase{{"WriteBadCrcAlways"}, true, Misbehaviour::BadCrc, -1, 5, 0, {link_text::kNoLink}},
                      RetryCase{{"WriteExceptionFourTimes"}, true, Misbehaviour::Exception, 4, 5, 1, {}}),
    kCaseName);

// Unlike a bad reply, silence is not repeated under these settings, and it has a message of its
// own.
TEST_F(ComPortTest, SilentUnitGetsOneRequestAndTheNotConnectedMessage) {
    bank.Misbehave(0, Misbehaviour::Silent);
    FrameBuffer reply{};
    EXPECT_EQ(link.ReadRegisters(0, 32, reply), 0);
    EXPECT_EQ(peer.Requests().size(), 1u);
    EXPECT_EQ(Messages(), std::vector<std::string>{link_text::kNotConnected});
}

// Both reads are the same request, so the first reply, if still lying in a buffer, would complete
// the single new byte into a valid answer.
TEST_F(ComPortTest, StaleBytesOfAnEarlierReplyNeverPassForANewOne) {
    bank.Set(3, 99);
    FrameBuffer reply{};
    ASSERT_EQ(link.ReadRegisters(3, 1, reply), 1);
    // The unit now sends just its address byte and falls silent.
    peer.SetResponder([](const Bytes&) { return PeerReply::Of({0x01}); });
    // One byte did arrive, so this counts as a bad reply (kNoLink) and not as silence
    // (kNotConnected).
    EXPECT_EQ(link.ReadRegisters(3, 1, reply), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{link_text::kNoLink});
}

// 127 registers are 254 data bytes; one register more would make 256, which no longer fits the
// reply's one-byte length.
TEST_F(ComPortTest, ReadsTheMostRegistersAnIndicatorUnitAnswers) {
    bank.Set(126, 4321);
    FrameBuffer reply{};
    ASSERT_EQ(link.ReadRegisters(0, 127, reply), 1);
    EXPECT_EQ(ReplyWord(reply, 126), 4321);
    EXPECT_EQ(Traffic(peer), (std::vector<Seen>{{3, 0, 127, kNone}}));
}

// The port is opened beforehand, so the refusals cannot come from a failed opening.
TEST_F(ComPortTest, ARequestThatCannotBeFramedIsNeitherSentNorWaitedFor) {
    ASSERT_EQ(link.Open(), 1);
    ExpectUnframeableRequestsRefused(link, peer, sleeper);
    EXPECT_EQ(Messages(), (std::vector<std::string>{link_text::kNoLink, link_text::kNoLink}));
}

// Both reads ask for one register, so the late reply has the right shape for the second request
// too. Only the values tell them apart: 11 would be the stale reply, 22 is the right one.
TEST_F(ComPortTest, ALateReplyWaitingBeforeTheNextRequestIsDropped) {
    bank.Set(0, 11);
    bank.Set(1, 22);
    // The exchange clears the flag on first use, so just the first reply is delayed; at 2300 ms it
    // comes after the read has given up.
    peer.SetResponder([this, late = true](const Bytes& request) mutable {
        PeerReply reply = bank.AsResponder()(request);
        if (std::exchange(late, false)) reply.delay = 2300ms;
        return reply;
    });
    FrameBuffer reply{};
    EXPECT_EQ(link.ReadRegisters(0, 1, reply), 0);
    // The poll pause: the late reply arrives before the next request goes out.
    std::this_thread::sleep_for(600ms);
    ASSERT_EQ(link.ReadRegisters(1, 1, reply), 1);
    EXPECT_EQ(ReplyWord(reply, 0), 22);
    EXPECT_EQ(Messages(), std::vector<std::string>{link_text::kNotConnected});
}

TEST_F(ComPortTest, CloseFromAnotherThreadWaitsForTheExchangeUnderWay) {
    ASSERT_EQ(link.Open(), 1);
    EXPECT_EQ(CloseWhileAReadWaits(link, peer, bank), 0);
}

// The preparation reads register 25 and writes what it found to register 32 before the block goes
// out. The 0x1234 placed in 25 must therefore turn up in the second request.
TEST_F(ComPortTest, DirectSensorModePrecedesEveryWriteWithThePreparationStep) {
    link.SetDeviceMode(kalvio::link::kDirectMode);
    bank.Set(25, 0x1234);
    const std::uint16_t values[] = {10, 20};
    EXPECT_EQ(link.WriteRegisters(0, 2, values), 1);
    EXPECT_EQ(Traffic(peer), (std::vector<Seen>{{3, 25, 1, kNone}, {16, 32, 1, {0x1234}}, {16, 0, 2, {10, 20}}}));
}

// The write would start at register 0, so no request may start there. The single message belongs
// to the failed preparation; the unsent write adds none.
TEST_F(ComPortTest, FailedPreparationNeverSendsTheWriteAndReportsFailure) {
    link.SetDeviceMode(kalvio::link::kDirectMode);
    bank.Misbehave(25, Misbehaviour::BadCrc);
    const std::uint16_t value = 1;
    EXPECT_EQ(link.WriteRegisters(0, 1, &value), 0);
    for (const auto& seen : Traffic(peer)) EXPECT_NE(seen.first, 0) << seen;
    EXPECT_EQ(Messages(), std::vector<std::string>{link_text::kNoLink});
}

// Open() replaces the mode set just before it when the configured unit number is 25. The write
// then goes out alone, without touching registers 25 and 32, and its first byte is the address 25.
TEST_F(ComPortTest, NewUnitAddressSwitchesToModeTwentyFiveWithoutPreparation) {
    Configure(peer.Path(), "25");
    link.SetDeviceMode(kalvio::link::kDirectMode);
    ASSERT_EQ(link.Open(), 1);
    EXPECT_EQ(link.DeviceMode(), kalvio::link::kNewUnitMode);
    const std::uint16_t value = 3;
    EXPECT_EQ(link.WriteRegisters(2, 1, &value), 1);
    EXPECT_EQ(Traffic(peer), (std::vector<Seen>{{16, 2, 1, {3}}}));
    EXPECT_EQ(peer.Requests()[0][0], 25);
}

// The request still reaches the peer, which shows that the old port is in use. Only the low byte
// of the number is sent, so 300 becomes 44; the result of the read is not checked, just the
// address.
TEST_F(ComPortTest, UnitNumberTakesEffectAtTheNextOpenButNotAPortChange) {
    ASSERT_EQ(link.Open(), 1);
    Configure("/dev/nonexistent-port", "300");
    EXPECT_EQ(link.Open(), 1);  // already open: the port stays, the unit number changes
    FrameBuffer reply{};
    link.ReadRegisters(0, 1, reply);
    ASSERT_EQ(peer.Requests().size(), 1u);
    EXPECT_EQ(peer.Requests()[0][0], 300 & 0xFF);
}

// An empty port stands for the peer's own working one, so that the speed is the only thing wrong.
struct OpenFailure : NamedCase {
    std::string port, baud;
    std::string message;
};

class ComPortOpenFailures : public ComPortTest, public ::testing::WithParamInterface<OpenFailure> {};

// After a failed Open() the link still reports itself open until Close(), so IsOpen() does not
// tell whether the port works; the result of Open() does. An exchange in that state fails with its
// own message.
TEST_P(ComPortOpenFailures, ShowTheirMessageAndLeaveALinkThatFailsUntilClosed) {
    const auto& c = GetParam();
    Configure(c.port.empty() ? peer.Path() : c.port, "1", c.baud);
    EXPECT_EQ(link.Open(), 0);
    EXPECT_EQ(link.IsOpen(), 1);
    FrameBuffer reply{};
    EXPECT_EQ(link.ReadRegisters(0, 1, reply), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{c.message, link_text::kNotConnected}));
    link.Close();
    EXPECT_EQ(link.IsOpen(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Serial, ComPortOpenFailures,
    ::testing::Values(
        OpenFailure{{"MissingDevice"},
                    "/dev/kalvio-no-such-port",
                    "9600",
                    "Порт /dev/kalvio-no-such-port не найден: адаптер отключён или имя порта указано неверно."},
        OpenFailure{{"BaudWithoutDigits"}, "", "fast", link_text::kPortSetup}),
    kCaseName);

// The expected text names the group that really owns the node, looked up at run time, because it
// differs between machines.
TEST_F(ComPortTest, PortWithoutPermissionNamesTheGroupToJoin) {
    FakeDeviceFolder devices;
    const auto node = devices.AddNode("ttyUSB0", std::filesystem::perms::none);
    Configure(node.string(), "1");
    int opened = 1;
    {
        // The guard covers Open() alone and ends before the node is examined below.
        WithoutFileOverride asUser;
        opened = link.Open();
    }
    EXPECT_EQ(opened, 0);
    struct stat st {};
    ASSERT_EQ(::stat(node.c_str(), &st), 0);
    const group* owner = ::getgrgid(st.st_gid);
    ASSERT_NE(owner, nullptr);
    const std::string g = owner->gr_name;
    EXPECT_EQ(Messages(), std::vector<std::string>{"Невозможно открыть порт, возможно он занят другим приложением\n"
                                                   "Нет прав на доступ к " +
                                                   node.string() + ": добавьте пользователя в группу " + g +
                                                   " (sudo usermod -aG " + g + " $USER) и войдите в систему заново."});
}

TEST_F(ComPortTest, SecondOpenerOfTheSamePortIsRefusedAsBusy) {
    ASSERT_EQ(link.Open(), 1);
    CComPort other;
    EXPECT_EQ(other.Open(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{link_text::kPortBusy});
    link.Close();
    // The refused link counts as open, and Open() on an open link does not try the port again, so
    // it has to be closed before the second attempt.
    other.Close();
    EXPECT_EQ(other.Open(), 1);
}

// Close() returns 0 whether or not there was anything to close, so its result does not tell the
// two apart.
TEST_F(ComPortTest, OpenOnAnOpenLinkAndCloseOnAClosedOneChangeNothing) {
    EXPECT_EQ(link.Close(), 0);
    EXPECT_EQ(link.IsOpen(), 0);
    ASSERT_EQ(link.Open(), 1);
    EXPECT_EQ(link.Open(), 1);
    EXPECT_EQ(link.Close(), 0);
    EXPECT_EQ(link.IsOpen(), 0);
}

TEST_F(ComPortTest, PulledAdapterGivesAnErrorNotAHang) {
    ASSERT_EQ(link.Open(), 1);
    // The port is already open here, so the read meets a device that vanished, not one that could
    // not be opened.
    peer.Unplug();
    FrameBuffer reply{};
    auto result = std::async(std::launch::async, [&] { return link.ReadRegisters(0, 1, reply); });
    ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(result.get(), 0);
}

// The failing read shows its message from inside the call. If the link were still held then, the
// other thread's read could not finish within the 5 seconds and the flag would stay false.
TEST_F(ComPortTest, MessagesAreShownAfterTheLinkIsReleased) {
    // A sink that, while its box is up, lets another thread use the same link.
    struct ReentrantSink : platform::MessageSink {
        CComPort* link;
        std::atomic<bool> otherThreadGotThrough{false};
        platform::MessageAnswer Show(const std::string&, platform::MessageButtons, platform::MessageKind) override {
            auto other = std::async(std::launch::async, [this] {
                FrameBuffer reply{};
                // Register 1 is answered properly, so this read shows no message and does not
                // enter Show() again.
                link->ReadRegisters(1, 1, reply);
                return true;
            });
            otherThreadGotThrough = other.wait_for(5s) == std::future_status::ready;
            return platform::MessageAnswer::Ok;
        }
    } sink;
    sink.link = &link;
    auto* previous = platform::InstallMessageSink(&sink);
    bank.Misbehave(0, Misbehaviour::BadCrc);
    FrameBuffer reply{};
    link.ReadRegisters(0, 1, reply);
    // The sink is a local object, so the earlier one must be back in place before this one goes
    // out of scope.
    platform::InstallMessageSink(previous);
    EXPECT_TRUE(sink.otherThreadGotThrough);
}

// One thread writes and one reads, 12 times each, on the same link. In direct mode a write is
// three exchanges, and a read slipping in between them would show in the traffic as a request
// starting at 0.
TEST_F(ComPortTest, TwoThreadsNeverInterleaveFrames) {
    ASSERT_EQ(link.Open(), 1);
    link.SetDeviceMode(kalvio::link::kDirectMode);  // writes then nest a read and a write under the one lock
    std::atomic<int> failures{0};
    auto hammer = [&](bool writer) {
        for (int i = 0; i < 12; ++i) {
            FrameBuffer reply{};
            const std::uint16_t values[] = {static_cast<std::uint16_t>(i), 1, 2, 3, 4, 5, 6, 7};
            const int ok = writer ? link.WriteRegisters(50, 8, values) : link.ReadRegisters(0, 32, reply);
            if (!ok) ++failures;
        }
    };
    std::thread a(hammer, true), b(hammer, false);
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(peer.Garbled(), 0);
    // Each write is exactly: read 25, write 32, the block, with nothing between.
    const auto seen = Traffic(peer);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i].function == 16 && seen[i].first == 50) {
            // The index is unsigned: without this stop, i - 2 would wrap round for a write found
            // at position 0 or 1.
            ASSERT_GE(i, 2u);
            EXPECT_EQ(seen[i - 1].first, 32);
            EXPECT_EQ(seen[i - 2].first, 25);
        }
    }
}

}  // namespace
}  // namespace kalvio::test
