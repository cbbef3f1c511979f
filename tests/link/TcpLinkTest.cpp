/*
 * Checks the TCP link byte by byte against a scripted peer on loopback: what it sends, which
 * replies it accepts, how long it waits and which messages it shows. The settings point the link
 * at the peer's port; the peer records each request and hands it to a responder, by default a bank
 * of registers. Tests set the bank or swap the responder before the request that should meet it.
 * Many never call Open, since a request connects by itself when there is no connection. Waits and
 * messages are recorded per thread, so a test sees those of its own thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <functional>

#include "LinkFixture.h"
#include "NamedCase.h"
#include "link/LinkMessages.h"
#include "link/TcpLink.h"
#include "platform/TcpClient.h"

// GCC names a sanitized build with a macro, clang with a feature test.
#if defined(__has_feature)
#define KALVIO_CLANG_SANITIZER (__has_feature(address_sanitizer) || __has_feature(thread_sanitizer))
#else
// Without __has_feature the macro must still expand to a plain value, as the #if further down uses
// it in an expression.
#define KALVIO_CLANG_SANITIZER 0
#endif

namespace kalvio::test {

using namespace link;
namespace {

using namespace std::chrono_literals;

// The value list expected of a read, whose request carries no values.
const std::vector<std::uint16_t> kNone;

// A TCP link to a scripted indicator unit (unit 1) on a loopback port.
class TcpLinkTest : public ::testing::Test {
protected:
    // Writes the settings but leaves the link closed, so a test can still change the address or
    // stop the peer before the first connect.
    void SetUp() override { Configure("127.0.0.1", peer.Port()); }
    void Configure(const std::string& address, int port) {
        WriteSettings({{"AddressIP", address},
                       {"PortEthernet", std::to_string(port)},
                       {"NumberDevice", "1"},
                       {"TypeConnect", "2"}});
    }
    std::vector<std::string> Messages() const { return messages.TextsOfThisThread(); }

    // The order matters: the peer answers from the bank, so the bank is built first and destroyed
    // after it, and the link, declared last, goes before both.
    RegisterBank bank{true};
    ScriptedTcpPeer peer{bank.AsResponder()};
    RecordingSleeper sleeper;
    RecordingMessageSink messages;
    CTcpLink link;
};

TEST_F(TcpLinkTest, SendsTheExactRequestAndDecodesTheReply) {
    bank.Set(0, 10);
    bank.Set(1, 20);
    ASSERT_EQ(link.Open(), 1);
    FrameBuffer reply{};
    ASSERT_EQ(link.ReadRegisters(0, 32, reply), 1);
    ASSERT_EQ(peer.Requests().size(), 1u);
    // Six header bytes (transaction 0, protocol 0, length 6), then unit 1, function 3, register 0
    // and count 0x20, which is 32.
    EXPECT_EQ(peer.Requests()[0], (Bytes{0, 0, 0, 0, 0, 6, 1, 3, 0, 0, 0, 0x20}));
    // The reply is handed over without its six header bytes: index 0 is the unit identifier and
    // index 1 the function.
    EXPECT_EQ(reply[0], 1);
    EXPECT_EQ(reply[1], 3);
    EXPECT_EQ(ReplyWord(reply, 0), 10);
    EXPECT_EQ(ReplyWord(reply, 1), 20);
    EXPECT_EQ(reply[kFrameLengthByte], 0);
}

struct TcpReplyCase : NamedCase {
    std::vector<Bytes> segments;
    int result;
};

class TcpReplies : public TcpLinkTest, public ::testing::WithParamInterface<TcpReplyCase> {};

TEST_P(TcpReplies, OnlyAWholeMatchingReplyCountsAsData) {
    const auto& c = GetParam();
    // The false keeps the connection open after the last segment, so an incomplete reply is not
    // given away by a close.
    peer.SetResponder([&](const Bytes&) { return PeerReply{c.segments, false}; });
    FrameBuffer reply{};
    EXPECT_EQ(link.ReadRegisters(0, 2, reply), c.result);
    if (c.result) {
        EXPECT_EQ(ReplyWord(reply, 0), 10);
        EXPECT_EQ(ReplyWord(reply, 1), 20);
    }
    EXPECT_TRUE(Messages().empty());
}

// The request asks for two registers, so a full reply states length 7: unit, function, byte count
// 4 and two words. ReplyToAnotherRead is well formed but brings one word, CutShort promises 7
// bytes and delivers 5, and HostileLength states a length of 65535.
INSTANTIATE_TEST_SUITE_P(
    Tcp, TcpReplies,
    ::testing::Values(TcpReplyCase{{"OneSegment"}, {{0, 0, 0, 0, 0, 7, 1, 3, 4, 0, 10, 0, 20}}, 1},
                      TcpReplyCase{{"ThreeSegments"}, {{0, 0, 0}, {0, 0, 7, 1, 3}, {4, 0, 10, 0, 20}}, 1},
                      TcpReplyCase{{"Exception"}, {{0, 0, 0, 0, 0, 3, 1, 0x83, 2}}, 0},
                      TcpReplyCase{{"ReplyToAnotherRead"}, {{0, 0, 0, 0, 0, 5, 1, 3, 2, 0, 10}}, 0},
                      TcpReplyCase{{"ReplyToAWrite"}, {{0, 0, 0, 0, 0, 6, 1, 16, 0, 0, 0, 2}}, 0},
                      TcpReplyCase{{"CutShort"}, {{0, 0, 0, 0, 0, 7, 1, 3, 4, 0, 10}}, 0},
                      TcpReplyCase{{"HeaderOnly"}, {{0, 0, 0, 0, 0, 7}}, 0},
                      TcpReplyCase{{"HostileLength"}, {Bytes(1400, 0xFF)}, 0}),
    kCaseName);

struct TcpWaitCase : NamedCase {
    bool write;
    int count;
    long waitMs;
};

class TcpWaits : public TcpLinkTest, public ::testing::WithParamInterface<TcpWaitCase> {};

TEST_P(TcpWaits, WaitsByCount) {
    const auto& c = GetParam();
    std::vector<std::uint16_t> values(static_cast<std::size_t>(c.count), 1);
    FrameBuffer reply{};
    EXPECT_EQ(c.write ? link.WriteRegisters(22, c.count, values.data()) : link.ReadRegisters(500, c.count, reply), 1);
    // The list must match as a whole, so one exchange waits exactly once.
    EXPECT_EQ(sleeper.WaitsOfThisThread(), std::vector<long>{c.waitMs});
}

// The cases sit on both sides of a step: a read goes from 100 to 200 ms between 60 and 61
// registers, a write from 200 to 300 ms between 5 and 6.
INSTANTIATE_TEST_SUITE_P(Tcp, TcpWaits,
                         ::testing::Values(TcpWaitCase{{"Read60"}, false, 60, 100},
                                           TcpWaitCase{{"Read61"}, false, 61, 200},
                                           TcpWaitCase{{"Write5"}, true, 5, 200},
                                           TcpWaitCase{{"Write6"}, true, 6, 300}),
                         kCaseName);

TEST_F(TcpLinkTest, WriteOfTheParameterBlockGoesOutAsOneRequest) {
    const std::uint16_t values[] = {1, 3, 3, 30, 21, 192, 168, 1, 100, 3456};
    ASSERT_EQ(link.WriteRegisters(22, 10, values), 1);
    EXPECT_EQ(Traffic(peer, true), (std::vector<Seen>{{16, 22, 10, {1, 3, 3, 30, 21, 192, 168, 1, 100, 3456}}}));
    // Ten values from register 22 end at register 31, which therefore holds the last one, 3456.
    EXPECT_EQ(bank.Get(31), 3456);
}

// Registers 0 and 1 hold 11 and 22; the first reply to a read of register 0 comes as
// `first`, every later request is answered as a unit would.
class TcpStrayReplies : public TcpLinkTest {
protected:
    void SetUp() override {
        TcpLinkTest::SetUp();
        bank.Set(0, 11);
        bank.Set(1, 22);
    }
    void AnswerFirstReadOfZeroWith(PeerReply first) {
        // The responder outlives this call, so it keeps its own copy of `first`, and `sent` is its
        // memory between requests, hence the mutable lambda.
        peer.SetResponder([this, first, sent = false](const Bytes& request) mutable {
            if (!sent && ParseTcp(request).first == 0) {
                sent = true;
                return first;
            }
            return bank.AsResponder()(request);
        });
    }
    // Gives the register's value, or -1 for a failed read, which no value in these tests can be
    // mistaken for.
    int ReadOne(int reg) {
        FrameBuffer reply{};
        return link.ReadRegisters(reg, 1, reply) ? ReplyWord(reply, 0) : -1;
    }
};

// A Modbus read reply does not name its register, so a late 11 would look like a valid answer for
// register 1. It arrives 500 ms after the link gave up, and the next read must still bring 22.
TEST_F(TcpStrayReplies, ALateReplyNeverPassesForTheNextOne) {
    AnswerFirstReadOfZeroWith(PeerReply::Late(TcpReadReply(1, {11}), CTcpLink::kReceiveTimeout + 500ms));
    EXPECT_EQ(ReadOne(0), -1);
    EXPECT_EQ(ReadOne(1), 22);
    EXPECT_EQ(ReadOne(0), 11);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(TcpStrayReplies, BytesBehindAWholeReplyNeverPassForTheNextOne) {
    // Two whole replies in one piece: 11 answers the request, and the 99 behind it would pass for
    // register 1 if it were left to be read.
    Bytes oversized = TcpReadReply(1, {11});
    for (std::uint8_t byte : TcpReadReply(1, {99})) oversized.push_back(byte);
    AnswerFirstReadOfZeroWith(PeerReply::Of(oversized));
    EXPECT_EQ(ReadOne(0), 11);
    EXPECT_EQ(ReadOne(1), 22);
    EXPECT_EQ(ReadOne(1), 22);
}

TEST_F(TcpStrayReplies, AReplyToAnotherRequestIsRefusedAndLeavesNothingBehind) {
    // First a two-word reply to a one-word request, then the right one. The read fails on the
    // first, and the 11 that follows must not turn up as register 1.
    AnswerFirstReadOfZeroWith(PeerReply{{TcpReply({1, 3, 4, 0, 99, 0, 98}), TcpReadReply(1, {11})}});
    EXPECT_EQ(ReadOne(0), -1);
    EXPECT_EQ(ReadOne(1), 22);
}

TEST_F(TcpStrayReplies, AConnectionTheUnitDroppedIsMadeAnewForTheNextRequest) {
    // No bytes and then a close. The next read connects anew without a call to Open.
    AnswerFirstReadOfZeroWith(PeerReply{{}, true});
    EXPECT_EQ(ReadOne(0), -1);
    EXPECT_EQ(ReadOne(1), 22);
    EXPECT_EQ(link.IsOpen(), 1);
}

struct EchoCase : NamedCase {
    Bytes echo;  // unit identifier, function, register, count
    int result;
    std::vector<std::string> messages;
};

class TcpWriteEchoes : public TcpLinkTest, public ::testing::WithParamInterface<EchoCase> {};

TEST_P(TcpWriteEchoes, OnlyTheEchoOfThisWriteConfirmsIt) {
    const auto& c = GetParam();
    // A write is confirmed by an echo of its register and count, here 22 and 2; the values do not
    // come back.
    peer.SetResponder([&](const Bytes&) { return PeerReply::Of(TcpReply(c.echo)); });
    const std::uint16_t values[] = {5, 6};
    EXPECT_EQ(link.WriteRegisters(22, 2, values), c.result);
    EXPECT_EQ(Messages(), c.messages);
}

// The middle cases differ from the matching echo in one field each. 0x90 is function 16 with the
// high bit set, an exception. All refusals show kNoLink, as the unit did answer.
INSTANTIATE_TEST_SUITE_P(Tcp, TcpWriteEchoes,
                         ::testing::Values(EchoCase{{"Matching"}, {1, 16, 0, 22, 0, 2}, 1, {}},
                                           EchoCase{{"OtherRegister"}, {1, 16, 0, 23, 0, 2}, 0, {link_text::kNoLink}},
                                           EchoCase{{"OtherCount"}, {1, 16, 0, 22, 0, 1}, 0, {link_text::kNoLink}},
                                           EchoCase{{"Exception"}, {1, 0x90, 2}, 0, {link_text::kNoLink}}),
                         kCaseName);

TEST_F(TcpLinkTest, ReadsTheMostRegistersAnIndicatorUnitAnswers) {
    bank.Set(126, 4321);
    FrameBuffer reply{};
    ASSERT_EQ(link.ReadRegisters(0, 127, reply), 1);
    EXPECT_EQ(ReplyWord(reply, 126), 4321);
    // One request for all 127 registers: the link does not split the read.
    EXPECT_EQ(Traffic(peer, true), (std::vector<Seen>{{3, 0, 127, kNone}}));
}

TEST_F(TcpLinkTest, ARequestThatCannotBeFramedIsNeitherSentNorWaitedFor) {
    ASSERT_EQ(link.Open(), 1);
    ExpectUnframeableRequestsRefused(link, peer, sleeper);
    EXPECT_EQ(Messages(), std::vector<std::string>{link_text::kNoLink});
}

TEST_F(TcpLinkTest, CloseFromAnotherThreadWaitsForTheExchangeUnderWay) {
    ASSERT_EQ(link.Open(), 1);
    EXPECT_EQ(CloseWhileAReadWaits(link, peer, bank), 1);
}

// Runs `body` in a child process (where it may exhaust what the process may hold) and
// returns its exit status.
int InChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    // _exit ends the child at once, without running the exit handlers and static destructors it
    // inherited from the test program.
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and gives -1, which differs from the codes
    // returned below.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(TcpLinkTest, WithoutASocketTheConnectAttemptFailsTooAndTheLinkCountsAsOpen) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || KALVIO_CLANG_SANITIZER
    // A sanitizer's runtime opens descriptors of its own (to probe memory), so a process
    // without any misreports under it; the plain build runs this case.
    GTEST_SKIP() << "needs a process without free descriptors, which a sanitizer's runtime cannot work in";
#endif
    // A gtest failure noted in the child would be lost with it, so each step returns a number of
    // its own and the parent's check shows which one failed.
    const int status = InChild([this] {
        rlimit none{0, 0};
        ::getrlimit(RLIMIT_NOFILE, &none);
        // Lowering the soft limit stops new descriptors while those already open go on working.
        // getrlimit comes first so that the hard limit is passed back unchanged.
        none.rlim_cur = 0;  // no new descriptor: socket creation fails
        ::setrlimit(RLIMIT_NOFILE, &none);
        if (link.Open() != 0) return 1;
        const auto shown = Messages();
        // The last two messages count, in this order: no socket, then no connection. Others may
        // stand before them.
        if (shown.size() < 2 || shown[shown.size() - 2] != link_text::kNoSocket ||
            shown.back() != link_text::kNoConnection)
            return 2;
        // The link counts as open although it has no socket. A read then fails without adding a
        // message, and Close still returns 1.
        if (link.IsOpen() != 1) return 3;
        FrameBuffer reply{};
        if (link.ReadRegisters(0, 1, reply) != 0 || Messages().size() != shown.size()) return 4;
        if (link.Close() != 1 || link.IsOpen() != 0) return 5;
        return 0;
    });
    EXPECT_EQ(status, 0);
}

TEST_F(TcpLinkTest, WriteAnsweredWithAnExceptionIsAFailure) {
    bank.Misbehave(21, Misbehaviour::Exception);
    const std::uint16_t value = 7;
    EXPECT_EQ(link.WriteRegister21(value), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{link_text::kNoLink});
}

TEST_F(TcpLinkTest, PeerClosingMidReplyFailsTheWriteWithItsMessage) {
    // Four bytes do not even fill the six-byte header. The connection is lost before an answer, so
    // the message is kNotConnected and not the kNoLink of a refused write.
    peer.SetResponder([](const Bytes&) { return PeerReply{{{0, 0, 0, 0}}, true}; });
    const std::uint16_t value = 7;
    EXPECT_EQ(link.WriteRegisters(22, 1, &value), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{link_text::kNotConnected});
}

TEST_F(TcpLinkTest, SilentPeerHoldsTheLinkOnlyForTheReceiveTimeout) {
    bank.Misbehave(0, Misbehaviour::Silent);
    bank.Misbehave(22, Misbehaviour::Silent);
    FrameBuffer reply{};
    // The read runs on a thread of its own so that its duration can be checked: the receive
    // time-out plus 3 s of slack for a busy machine.
    auto read = std::async(std::launch::async, [&] { return link.ReadRegisters(0, 1, reply); });
    ASSERT_EQ(read.wait_for(CTcpLink::kReceiveTimeout + 3s), std::future_status::ready);
    EXPECT_EQ(read.get(), 0);
    const std::uint16_t value = 1;
    EXPECT_EQ(link.WriteRegisters(22, 1, &value), 0);
    // Messages are kept by thread and the read ran on another one, so this is the write's message
    // alone.
    EXPECT_EQ(Messages(), std::vector<std::string>{link_text::kNotConnected});
}

TEST_F(TcpLinkTest, RefusedConnectionKeepsTheSocketUntilClose) {
    peer.StopListening();
    EXPECT_EQ(link.Open(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{link_text::kNoConnection});
    // A refused connect still leaves the link counted as open. Close then returns 1 for the link
    // it ended and 0 when called again.
    EXPECT_EQ(link.IsOpen(), 1);
    FrameBuffer reply{};
    EXPECT_EQ(link.ReadRegisters(0, 1, reply), 0);
    EXPECT_EQ(Messages().size(), 1u);  // a read fails without a message
    const std::uint16_t value = 1;
    EXPECT_EQ(link.WriteRegisters(22, 1, &value), 0);
    EXPECT_EQ(Messages().back(), link_text::kNotConnected);
    EXPECT_EQ(link.Close(), 1);
    EXPECT_EQ(link.Close(), 0);
    EXPECT_EQ(link.IsOpen(), 0);
}

TEST_F(TcpLinkTest, UnderTestNoAddressOutsideLoopbackIsEverContacted) {
    // This has to hold before the loop starts, otherwise the calls to Open below would try real
    // addresses.
    ASSERT_TRUE(platform::LoopbackOnly());
    for (const char* address : {"192.168.1.100", "10.0.0.7", "8.8.8.8"}) {
        Configure(address, 3456);
        CTcpLink other;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(other.Open(), 0) << address;
        // A refusal made before connecting returns at once, whereas an attempt on an unreachable
        // address could hang far longer than a second.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 1s) << "a connect was attempted to " << address;
    }
}

TEST_F(TcpLinkTest, TwoThreadsNeverInterleaveExchanges) {
    ASSERT_EQ(link.Open(), 1);
    // Atomic because both threads count into it.
    std::atomic<int> failures{0};
    auto hammer = [&](bool writer) {
        for (int i = 0; i < 100; ++i) {
            FrameBuffer reply{};
            const std::uint16_t values[] = {static_cast<std::uint16_t>(i), 2, 3};
            // Both threads share one link and one connection. If exchanges mixed, a read would
            // meet a write's echo or the reverse, and the link would refuse it.
            if (!(writer ? link.WriteRegisters(22, 3, values) : link.ReadRegisters(500, 21, reply))) ++failures;
        }
    };
    std::thread a(hammer, true), b(hammer, false);
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    // Two threads with 100 requests each: none was lost and none was sent twice.
    EXPECT_EQ(peer.Requests().size(), 200u);
}

}  // namespace
}  // namespace kalvio::test
