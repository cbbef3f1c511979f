/*
 * Runs the polling worker against scripted peers on a serial or TCP link and checks what it reads,
 * reports and logs. The worker thread reads 32 registers, decodes them into a snapshot, passes it
 * as an event to the handover and pauses before the next read. The tests collect those events in
 * Window, change registers or replies in the bank meanwhile, and use the gate to hold the worker
 * at a pause. RegisterBase is shared by all tests, so each one that changes it must see it put
 * back to 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "LinkFixture.h"
#include "NamedCase.h"
#include "PauseGate.h"
#include "link/ComPort.h"
#include "link/LinkMessages.h"
#include "link/TcpLink.h"
#include "link/UnitModes.h"
#include "resources/ids/SensorConsoleIds.h"
#include "sensor/SensorPolling.h"
#include "console/EventFeed.h"
#include "console/PollWatch.h"
#include "TempFolder.h"

namespace kalvio::test {

using namespace link;
using namespace kalvio::sensor;
namespace {

using namespace std::chrono_literals;
// Stays empty: a read request carries no register values, and Seen compares them too.
const std::vector<std::uint16_t> kRead;
const Seen kPoll{3, 0, 32, kRead};

// Collects what the worker hands over, as the window's queue would.
class Window {
public:
    SensorPolling::Handover Handover() {
        // Runs on the worker thread and captures `this`, so a Window has to outlive the polling
        // object that holds the handover. The tests declare the window first, which destroys it
        // last.
        return [this](const PollEvent& e) {
            std::lock_guard lock(mutex_);
            events_.push_back(e);
            changed_.notify_all();
        };
    }
    // Waits (bounded, so a fault fails instead of hanging) for at least n events.
    std::vector<PollEvent> WaitFor(std::size_t n) {
        std::unique_lock lock(mutex_);
        // On a timeout the caller simply gets the events that did arrive, so it must check the
        // count or content itself. Link lines count here as well as snapshots.
        changed_.wait_for(lock, 10s, [&] { return events_.size() >= n; });
        return events_;
    }
    // Waits (bounded) for an event that satisfies `match`.
    template <class Match>
    void WaitUntil(Match match) {
        std::unique_lock lock(mutex_);
        // Searches all events since the start, not just new ones, so `match` must describe
        // something that cannot have happened before the step under test.
        changed_.wait_for(lock, 10s, [&] { return std::any_of(events_.begin(), events_.end(), match); });
    }
    std::vector<PollEvent> Events() {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<PollEvent> events_;
};

class PollingTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBase = 0;
        // Settings have to be written before polling starts, as the port, unit and watch mode are
        // taken from them.
        Configure("1");
        bank.Set(0, 20);
        bank.Set(1, 40);
        // Registers 0 and 1 hold the thresholds, 26 and 27 the ADC codes, 28 the DAC code, 30 the
        // concentration in hundredths of a percent (1256 is 12.56) and 31 the state word. One read
        // of 32 registers covers them all.
        bank.Set(26, 0x1234);
        bank.Set(27, 77);
        bank.Set(28, 4000);
        bank.Set(30, 1256);
        bank.Set(31, 1);
    }
    void TearDown() override { RegisterBase = 0; }
    void Configure(const std::string& unit, const std::string& port = "", bool watch = false) {
        WriteSettings({{"PortName", port.empty() ? peer.Path() : port},
                       {"BaudRate", "9600"},
                       {"NumberDevice", unit},
                       {"TypeConnect", "1"},
                       {"WatchMode", watch ? "1" : "0"}});
    }
    static std::vector<PollEvent> Lines(const std::vector<PollEvent>& events) {
        std::vector<PollEvent> lines;
        for (const auto& e : events)
            if (e.kind == PollEvent::Kind::LinkLine) lines.push_back(e);
        return lines;
    }
    static PollEvent LastSnapshot(const std::vector<PollEvent>& events) {
        for (auto e = events.rbegin(); e != events.rend(); ++e)
            if (e->kind == PollEvent::Kind::Snapshot) return *e;
        // With no snapshot found, an event of another kind is returned, so the kind check in
        // ExpectDecoded fails instead of comparing default values.
        return {PollEvent::Kind::LinkLine};
    }
    static void ExpectDecoded(const PollEvent& e) {
        ASSERT_EQ(e.kind, PollEvent::Kind::Snapshot);
        EXPECT_EQ(e.snapshot.threshold1, 20);
        EXPECT_EQ(e.snapshot.threshold2, 40);
        EXPECT_EQ(e.snapshot.adcCode1, 0x1234);
        EXPECT_EQ(e.snapshot.adcCode2, 77);
        EXPECT_EQ(e.snapshot.dacCode, 4000);
        EXPECT_FLOAT_EQ(e.snapshot.concentration, 12.56f);
        EXPECT_EQ(e.snapshot.stateWord, 1);
    }

    // Declared before the peer, which answers from this bank; members are destroyed in reverse
    // order, so the bank is still there while the peer shuts down. Later changes to the bank show
    // up in the next reply.
    RegisterBank bank;
    ScriptedRtuPeer peer{bank.AsResponder()};
    PauseGate gate;
    RecordingMessageSink messages;
    Window window;
};

TEST_F(PollingTest, FirstSnapshotAfterOneExchangeThenAPause) {
    kalvio::console::ConsoleSession session(kalvio::link::kDirectMode);
    SensorPolling polling(session, window.Handover());
    polling.StartPolling();
    // Holds the worker still, so events and traffic can be compared exactly without a race against
    // a second poll.
    ASSERT_TRUE(gate.WaitUntilPaused(1));
    const auto events = window.Events();
    ASSERT_EQ(events.size(), 1u);
    ExpectDecoded(events[0]);
    EXPECT_EQ(Traffic(peer), std::vector<Seen>{kPoll});
    EXPECT_EQ(gate.Waits(), (std::vector<long>{100, 500}));
    EXPECT_EQ(polling.Threshold1(), 20);
    EXPECT_EQ(polling.Threshold2(), 40);
    EXPECT_FLOAT_EQ(polling.Concentration(), 12.56f);

    gate.ReleaseOne();
    ASSERT_TRUE(gate.WaitUntilPaused(2));
    EXPECT_EQ(Traffic(peer), (std::vector<Seen>{kPoll, kPoll}));
    polling.ClearRunFlag();
    gate.ReleaseOne();
    polling.Stop();
}

TEST_F(PollingTest, StopDuringThePauseEndsWithoutAnotherReadOrMessage) {
    kalvio::console::ConsoleSession session(kalvio::link::kDirectMode);
    SensorPolling polling(session, window.Handover());
    polling.StartPolling();
    ASSERT_TRUE(gate.WaitUntilPaused(1));
    // The flag is cleared while the worker is held. Released first, it could still see the flag
    // set and send a second request.
    polling.ClearRunFlag();
    gate.ReleaseOne();
    polling.Stop();
    EXPECT_FALSE(polling.WorkerActive());
    EXPECT_EQ(Traffic(peer), std::vector<Seen>{kPoll});
    EXPECT_EQ(window.Events().size(), 1u);
    EXPECT_TRUE(messages.All().empty());
}

struct FailureCase : NamedCase {
    Misbehaviour how;
    // A silent unit fails the poll at once, whereas an exception or a bad checksum is retried, so
    // it takes four bad replies in a row.
    int times;  // bad replies that make one poll fail
    const char* message;
    const char* hint;  // the link line after it: what to try, only for a unit that is silent
};

class PollingFailures : public PollingTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PollingFailures, UnitThatStopsAnsweringGivesOneMessageAndFreezesTheValues) {
    gate.Open();
    kalvio::console::ConsoleSession session(kalvio::link::kDirectMode);
    SensorPolling polling(session, window.Handover());
    polling.StartPolling();
    window.WaitFor(2);
    bank.Misbehave(0, GetParam().how, GetParam().times);
    // Waits at most 1000 × 10 ms, about 10 s, for the worker to clear its own flag. Stop is not
    // called yet, since it would clear the flag itself and hide whether the failure did.
    for (int i = 0; i < 1000 && polling.RunFlag(); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(polling.RunFlag(), 0);  // the worker ended by itself
    // Taken before Stop, so that the size comparison below proves that stopping adds no event.
    const auto events = window.Events();
    polling.Stop();
    ASSERT_EQ(messages.All().size(), 1u);
    EXPECT_EQ(messages.All()[0].text, GetParam().message);
    // Nothing follows the last snapshot but the link line: the window keeps showing it,
    // not greyed.
    EXPECT_EQ(window.Events().size(), events.size());
    const auto lines = Lines(events);
    for (const auto& e : events)
        EXPECT_TRUE(e.kind == PollEvent::Kind::Snapshot || e.kind == PollEvent::Kind::LinkLine);
    if (*GetParam().hint) {
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().line, GetParam().hint);
    }
    for (const auto& line : lines) EXPECT_FALSE(line.stale);
    if (!*GetParam().hint) {
        EXPECT_TRUE(lines.empty());
    }

    // "Start" again: the unit answers again, and the hint goes.
    polling.StartWorker();
    if (*GetParam().hint) {
        window.WaitUntil([](const PollEvent& e) { return e.kind == PollEvent::Kind::LinkLine && e.line.empty(); });
    }
    window.WaitFor(events.size() + 1);
    polling.Stop();
    ASSERT_GT(window.Events().size(), events.size());
    ExpectDecoded(LastSnapshot(window.Events()));
    if (*GetParam().hint) {
        EXPECT_EQ(Lines(window.Events()).back().line, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, PollingFailures,
    ::testing::Values(
        FailureCase{{"Silent"}, Misbehaviour::Silent, 1, link_text::kNotConnected, console::PollWatch::kSilentHint},
        FailureCase{{"Exception"}, Misbehaviour::Exception, 4, link_text::kNoLink, ""},
        FailureCase{{"BadCrc"}, Misbehaviour::BadCrc, 4, link_text::kNoLink, ""}),
    kCaseName);

// Watch mode: a failed cycle opens no box and stops nothing; the values are marked
// stale with the time of the last good reading, and the mark goes when replies return.
TEST_P(PollingFailures, InWatchModeTheWorkerGoesOnAndMarksTheValuesStale) {
    Configure("1", "", true);
    gate.Open();
    kalvio::console::ConsoleSession session(kalvio::link::kDirectMode);
    SensorPolling polling(session, window.Handover());
    polling.StartPolling();
    window.WaitFor(1);
    EXPECT_TRUE(polling.Watching());
    bank.Misbehave(0, GetParam().how, GetParam().times);
    // The worker must still be running here: the failed poll marks the values and the loop goes on
    // to the next one.
    window.WaitUntil([](const PollEvent& e) { return e.kind == PollEvent::Kind::LinkLine && e.stale; });
    // Replies return by themselves (the misbehaviour was for one poll): the mark goes.
    window.WaitUntil([](const PollEvent& e) {
        return e.kind == PollEvent::Kind::LinkLine && !e.stale && e.line.find("последний сбой") != std::string::npos;
    });
    EXPECT_EQ(polling.RunFlag(), 1);
    polling.Stop();
    EXPECT_TRUE(messages.All().empty());
    const auto lines = Lines(window.Events());
    // The first stale line, the one written when the failure was noticed; later lines describe the
    // recovery.
    const auto stale = std::find_if(lines.begin(), lines.end(), [](const PollEvent& e) { return e.stale; });
    ASSERT_NE(stale, lines.end());
    EXPECT_NE(stale->line.find("значения устарели, последнее чтение в "), std::string::npos) << stale->line;
    // The hint is part of a longer line in watch mode, hence the search instead of an equality
    // check. It belongs to the silent unit alone.
    const bool hinted = stale->line.find(console::PollWatch::kSilentHint) != std::string::npos;
    EXPECT_EQ(hinted, *GetParam().hint != '\0') << stale->line;
    // A stopped console's values are not greyed.
    EXPECT_FALSE(lines.back().stale);
}

TEST_F(PollingTest, PortThatCannotBeOpenedStartsNoWorker) {
    Configure("1", "/dev/kalvio-no-such-port");
    kalvio::console::ConsoleSession session(kalvio::link::kDirectMode);
    SensorPolling polling(session, window.Handover());
    polling.StartPolling();
    EXPECT_EQ(polling.Link(), nullptr);
    EXPECT_FALSE(polling.WorkerActive());
    // The message is raised on the calling thread, inside StartPolling, because no worker was
    // started that could have raised it.
    EXPECT_EQ(messages.TextsOfThisThread(),
              std::vector<std::string>{link_text::PortMissing("/dev/kalvio-no-such-port")});
}

TEST_F(PollingTest, NewUnitAddressSwitchesToNewUnitMode) {
    Configure("25");
    kalvio::console::ConsoleSession session(kalvio::link::kDirectMode);
    SensorPolling polling(session, window.Handover());
    polling.StartPolling();
    ASSERT_TRUE(gate.WaitUntilPaused(1));
    // The session began in direct mode; unit address 25 in the settings is what switched it.
    EXPECT_EQ(polling.Mode(), kalvio::link::kNewUnitMode);
    EXPECT_EQ(ParseRtu(peer.Requests().at(0)).unit, 25);
    polling.ClearRunFlag();
    gate.ReleaseOne();
    polling.Stop();

    // Later starts keep the link and the mode.
    CConnect* link = polling.Link();
    gate.Open();
    polling.StartPolling();
    EXPECT_EQ(polling.Link(), link);
    EXPECT_EQ(polling.Mode(), kalvio::link::kNewUnitMode);
    polling.Stop();
}

TEST_F(PollingTest, IndicatorModeReadsAtTheRoutingWindowAndClosesOnFailure) {
    gate.Open();
    RegisterBase = 800;
    // Copies the fixture's values to the window at 800, so the same ExpectDecoded applies:
    // register 30 is now read from 830.
    for (int r : {0, 1, 26, 27, 28, 30, 31}) bank.Set(800 + r, bank.Get(r));
    CComPort indicatorLink;
    kalvio::console::ConsoleSession session(kalvio::link::kRoutedMode);
    SensorPolling polling(session, window.Handover());
    // The link must be lent before StartPolling, so that the worker uses it and no link of its
    // own. It is declared before the session and so outlives it.
    session.Lend(&indicatorLink);
    polling.StartPolling();
    ExpectDecoded(window.WaitFor(1).at(0));
    EXPECT_EQ(Traffic(peer).at(0), (Seen{3, 800, 32, kRead}));

    bank.Misbehave(800, Misbehaviour::Silent);
    // With a borrowed link a failed poll asks the console to close, where direct mode would stop
    // with a message.
    window.WaitUntil([](const PollEvent& e) { return e.kind == PollEvent::Kind::CloseConsole; });
    polling.Stop();
    ASSERT_FALSE(window.Events().empty());
    const PollEvent last = window.Events().back();
    EXPECT_EQ(last.kind, PollEvent::Kind::CloseConsole);
    EXPECT_EQ(last.result, 1);
    EXPECT_EQ(polling.Link(), &indicatorLink);
    EXPECT_EQ(indicatorLink.IsOpen(), 1);  // the borrowed link is not closed
}

TEST(PollingOverTcp, RoutingWindowAt1200DecodesLikeADirectUnit) {
    RecordingSleeper sleeper;
    RegisterBank bank(true);
    // The pairs hold int, so the values are cast back to the 16-bit register type. The offsets
    // match those in PollingTest, moved up by 1200.
    for (auto [r, v] : {std::pair{0, 20}, {1, 40}, {26, 0x1234}, {27, 77}, {28, 4000}, {30, 1256}, {31, 1}})
        bank.Set(1200 + r, static_cast<std::uint16_t>(v));
    ScriptedTcpPeer peer(bank.AsResponder());
    WriteSettings({{"AddressIP", "127.0.0.1"},
                   {"PortEthernet", std::to_string(peer.Port())},
                   {"NumberDevice", "1"},
                   {"TypeConnect", "2"}});
    RegisterBase = 1200;
    CTcpLink link;
    ASSERT_EQ(link.Open(), 1);
    Window window;
    kalvio::console::ConsoleSession session(kalvio::link::kRoutedMode);
    SensorPolling polling(session, window.Handover());
    session.Lend(&link);
    polling.StartPolling();
    const auto events = window.WaitFor(1);
    polling.Stop();
    // This test has no fixture to restore the shared base, so it does so itself once the worker
    // has stopped.
    RegisterBase = 0;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].snapshot.threshold1, 20);
    EXPECT_EQ(events[0].snapshot.adcCode1, 0x1234);
    EXPECT_FLOAT_EQ(events[0].snapshot.concentration, 12.56f);
    EXPECT_EQ(Traffic(peer, true).at(0), (Seen{3, 1200, 32, kRead}));
    link.Close();
}

TEST(PollingClosedPort, LinkThatReadsWithoutAPortReportsTheClosedPortAndPauses) {
    RecordingSleeper sleeper;
    CConnect portless;  // reads succeed, but it never reports open
    Window window;
    kalvio::console::ConsoleSession session(kalvio::link::kRoutedMode);
    SensorPolling polling(session, window.Handover());
    session.Lend(&portless);
    polling.StartPolling();
    // Waiting for three events shows that the worker keeps reporting the closed port and does not
    // end after the first one.
    const auto events = window.WaitFor(3);
    polling.Stop();
    for (const auto& e : events) EXPECT_EQ(e.kind, PollEvent::Kind::PortClosed);
}

TEST_F(PollingTest, StartingAgainWaitsForTheEndingWorker) {
    kalvio::console::ConsoleSession session(kalvio::link::kDirectMode);
    SensorPolling polling(session, window.Handover());
    polling.StartPolling();
    ASSERT_TRUE(gate.WaitUntilPaused(1));
    polling.ClearRunFlag();
    // StartPolling below blocks this thread until the old worker has left, and that worker is held
    // at the gate. Another thread therefore has to open it, after 50 ms so that the start is
    // already waiting.
    std::thread release([&] {
        std::this_thread::sleep_for(50ms);
        gate.Open();
    });
    polling.StartPolling();  // a new link replaces the old one only after the worker left
    release.join();
    window.WaitFor(2);
    polling.Stop();
    // Two workers writing to the port at the same time would mix their requests and garble them
    // for the peer.
    EXPECT_EQ(peer.Garbled(), 0);
    EXPECT_TRUE(messages.All().empty());
}

}  // namespace
}  // namespace kalvio::test

namespace kalvio::test {
namespace {

// What the event log holds of a watch: the start, what was wrong at the first poll, a
// threshold crossed and cleared, a lost link and its return, the stop, in that order.
TEST_F(PollingTest, WhatChangesWhilePollingGoesToTheEventLogOnce) {
    Configure("1", "", true);
    gate.Open();
    TempFolder folder{"events"};
    const events::EventLog log(folder.Path());
    kalvio::console::ConsoleSession session(kalvio::link::kDirectMode);
    // Refers to the session and the log and is handed to the polling by pointer, so it is created
    // before the polling and destroyed after it. It has to be set before StartPolling for the
    // start itself to be logged.
    kalvio::console::EventFeed feed(session, log);
    SensorPolling polling(session, window.Handover());
    polling.SetEventFeed(&feed);
    bank.Set(30, 0);  // 0 %: below both thresholds of 20 and 40
    // Clears the state bit that SetUp sets. The first poll then has nothing wrong to log, and the
    // start is followed directly by the threshold event.
    bank.Set(31, 0);
    polling.StartPolling();
    const auto polls = [&] { return window.Events().size(); };
    const auto afterMorePolls = [&](std::size_t more) { window.WaitFor(polls() + more); };
    afterMorePolls(2);
    bank.Set(30, 2500);  // 25 %: threshold 1 exceeded
    // Several polls at 25 % must still give one Threshold1Exceeded entry, and none for threshold 2
    // at 40.
    afterMorePolls(3);
    bank.Misbehave(0, Misbehaviour::Silent, 1);
    window.WaitUntil([](const PollEvent& e) { return e.kind == PollEvent::Kind::LinkLine && e.stale; });
    // Lowered only after the stale line was seen, so the clearing cannot be logged ahead of the
    // lost link.
    bank.Set(30, 500);  // back, and below threshold 1 again
    // Replies are back once a live line follows the stale one.
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
        const auto lines = Lines(window.Events());
        const auto stale = std::find_if(lines.begin(), lines.end(), [](const PollEvent& e) { return e.stale; });
        // Order matters here, which WaitUntil cannot express as it looks at one event at a time: a
        // live line counts only after the first stale one.
        if (stale != lines.end() && std::any_of(stale, lines.end(), [](const PollEvent& e) { return !e.stale; })) break;
        std::this_thread::sleep_for(20ms);
    }
    afterMorePolls(2);
    polling.Stop();
    std::vector<events::EventKind> kinds;
    // Read after Stop, so the entry for the stop is included.
    for (const auto& e : log.Read()) {
        kinds.push_back(e.event.kind);
        EXPECT_EQ(e.event.unit, session.Where().unit);
    }
    using K = events::EventKind;
    EXPECT_EQ(kinds, (std::vector<K>{K::PollingStarted, K::Threshold1Exceeded, K::LinkLost, K::LinkBack,
                                     K::Threshold1Cleared, K::PollingStopped}));
}

}  // namespace
}  // namespace kalvio::test
