// The indicator console polling the simulated indicator unit over RTU and TCP.
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "IndicatorFixture.h"
#include "NamedCase.h"
#include "indicator/PanelView.h"
#include "resources/ids/UnitCountIds.h"

namespace kalvio::test {
namespace {

using indicator::CKalvioDlg;
using indicator::IndicatorPolling;
namespace script = ui::script;
namespace panel_view = indicator::panel_view;

// The ids count up from 31 and leave out the new unit's 25: Ids(2) gives 31 and 32, and Ids(0) an
// empty list.
std::vector<int> Ids(int count) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(31 + i);
    return ids;
}

struct ShapeCase : NamedCase {
    // Includes the new unit's entry, so one sensor unit fewer than this is served.
    int entries;
    // At 7 registers a record, 3 entries are 21 registers and 10 are 70, each in one read. Eleven
    // are 77, split into 42 + 35, and 21 are 147, split into 77 + 70: with an odd number of
    // entries the first read takes the extra one.
    std::set<std::pair<int, int>> reads;  // (first, count) of the record reads
    bool tcp;
};

class RequestShapes : public IndicatorConsoleTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RequestShapes, ReadTheRecordsInOneOrTwoRequestsAndFillTheirCells) {
    const auto c = GetParam();
    // The simulated unit adds the new-unit entry to those it is given.
    const auto ids = Ids(c.entries - 1);
    Serve(ids, c.tcp);
    std::vector<std::string> numbers;
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForCycles(), script::Do([&](ui::Dialog& d) {
                        for (int cell = 0; cell < ind::kCellCount; ++cell)
                            numbers.push_back(d.Text(console_ids::Cell(cell).number));
                    }),
                    script::Menu(console_ids::kStop), script::Menu(console_ids::kExit)});
    CKalvioDlg().RunModal();

    // A set, because each cycle repeats the same reads and the number of cycles is not fixed.
    std::set<std::pair<int, int>> reads;
    for (const auto& s : Traffic())
        if (s.function == 3 && s.first >= ind::kRecordFirst && s.first < ind::kRouteWindowSerial)
            reads.insert({s.first, s.count});
    EXPECT_EQ(reads, c.reads);
    // With 3 entries, cells 0 and 1 show 31 and 32 and the cells up to the new unit's show 0.
    for (int cell = 0; cell < ind::kNewUnitCell; ++cell)
        EXPECT_EQ(numbers[cell], cell < c.entries - 1 ? std::to_string(ids[cell]) : "0") << "cell " << cell;
    // The new unit's entry is the last in the unit but goes to its own fixed cell, whatever the
    // number of entries.
    EXPECT_EQ(numbers[ind::kNewUnitCell], "25");
    EXPECT_TRUE(backend.MessageTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Entries, RequestShapes,
                         ::testing::Values(ShapeCase{{"Three"}, 3, {{500, 21}}, false},
                                           ShapeCase{{"Ten"}, 10, {{500, 70}}, true},
                                           ShapeCase{{"Eleven"}, 11, {{500, 42}, {542, 35}}, false},
                                           ShapeCase{{"TwentyOne"}, 21, {{500, 77}, {577, 70}}, true}),
                         kCaseName);

class IndicatorOnSimulator : public IndicatorConsoleTest {};

TEST_F(IndicatorOnSimulator, ThreeEntriesFillTwoCellsAndTheNewUnitCellAndHideTheRest) {
    Serve({5, 7}, false);
    // rfind with position 0 tests whether the reply begins with \"ok\"; the simulator's refusal
    // would otherwise go unnoticed and the later checks would fail for no visible reason.
    ASSERT_EQ(unit->Control("unit 5 concentration 13.57").rfind("ok", 0), 0u);
    ASSERT_EQ(unit->Control("scan").rfind("ok", 0), 0u);
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForCycles(), script::Do([&](ui::Dialog& d) {
                        // The number comes from the configuration, while the concentration and
                        // thresholds come from the record.
                        const auto cell0 = console_ids::Cell(0);
                        EXPECT_EQ(d.Text(cell0.number), "5");
                        EXPECT_EQ(d.Text(cell0.concentration), "13.57");
                        EXPECT_EQ(d.Text(cell0.threshold1), "20");
                        EXPECT_EQ(d.Text(cell0.threshold2), "40");
                        EXPECT_EQ(d.Text(console_ids::Cell(1).number), "7");
                        EXPECT_TRUE(d.IsVisible(console_ids::Cell(20).concentration));
                        // The new unit at 25 is found in its slot.
                        EXPECT_TRUE(d.IsVisible(console_ids::kFoundAddress));
                        EXPECT_EQ(d.Text(console_ids::kFoundAddress), "( 25 )");
                        // Cells 2 to 19 have no entry: their values and labels are hidden, but the
                        // number and frame remain.
                        for (int cell = 2; cell < ind::kNewUnitCell; ++cell) {
                            const auto ids = console_ids::Cell(cell);
                            EXPECT_FALSE(d.IsVisible(ids.concentration)) << cell;
                            EXPECT_FALSE(d.IsVisible(ids.threshold1Label)) << cell;
                            EXPECT_TRUE(d.IsVisible(ids.number)) << cell;
                            EXPECT_TRUE(d.IsVisible(ids.frame)) << cell;
                        }
                        // 13.57 is well below threshold 1 (20) and no state bit is set, so the
                        // lamp is green.
                        EXPECT_EQ(Console(d).Polling().LampState(0), panel_view::kLampGreen);
                        EXPECT_EQ(d.ImageOf(console_ids::Cell(0).lamp).Pixels(),
                                  panel_view::LampPicture(panel_view::kLampGreen).Pixels());
                    }),
                    script::Menu(console_ids::kStop), script::Do([](ui::Dialog& d) {
                        // Stopped: every value "0", all lamps grey, all cells shown.
                        for (int cell = 0; cell < ind::kCellCount; ++cell) {
                            const auto ids = console_ids::Cell(cell);
                            EXPECT_EQ(d.Text(ids.concentration), "0");
                            EXPECT_TRUE(d.IsVisible(ids.concentration));
                            EXPECT_EQ(Console(d).Polling().LampState(cell), panel_view::kLampGrey);
                        }
                        // The sensor's number goes back to 0, whereas 25 is fixed and survives the
                        // stop.
                        EXPECT_EQ(d.Text(console_ids::Cell(0).number), "0");
                        EXPECT_EQ(d.Text(console_ids::Cell(20).number), "25");
                    }),
                    script::Menu(console_ids::kExit)});
    CKalvioDlg().RunModal();
    EXPECT_TRUE(backend.MessageTexts().empty());
}

struct LampCase : NamedCase {
    const char* command;  // to the sensor unit at 5, in cell 0
    // In the order link lost, threshold 1 exceeded, threshold 2 exceeded, state word.
    model::StateRecord state;
    int lamp;
};

class Lamps : public IndicatorConsoleTest, public ::testing::WithParamInterface<LampCase> {};

// Puts the sensor into one state, lets the console poll it, and checks both the record kept for
// the cell and the lamp derived from it. In the table, threshold 1 is 20: 19.50 + 0.5 is not above
// it and stays green, while 19.51 + 0.5 is and turns red.
TEST_P(Lamps, FollowTheStateRecordOfTheCell) {
    const auto c = GetParam();
    Serve({5, 7}, false);
    ASSERT_EQ(unit->Control(std::string("unit 5 ") + c.command).rfind("ok", 0), 0u);
    ASSERT_EQ(unit->Control("scan").rfind("ok", 0), 0u);
    // Copied out of the dialog, because the console is a temporary that is gone once RunModal's
    // statement ends.
    std::optional<model::StateRecord> state;
    // Not one of the lamp states the cases expect, so a script step that did not run cannot pass.
    int lamp = -1;
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForCycles(), script::Do([&](ui::Dialog& d) {
                        state = Console(d).Polling().StateOf(0);
                        lamp = Console(d).Polling().LampState(0);
                    }),
                    script::Menu(console_ids::kExit)});
    CKalvioDlg().RunModal();
    // Ends the test if the cell had no record, before the value is dereferenced.
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->linkLost, c.state.linkLost);
    EXPECT_EQ(state->threshold1Exceeded, c.state.threshold1Exceeded);
    EXPECT_EQ(state->threshold2Exceeded, c.state.threshold2Exceeded);
    EXPECT_EQ(state->stateWord, c.state.stateWord);
    EXPECT_EQ(lamp, c.lamp);
}

INSTANTIATE_TEST_SUITE_P(
    Cell0, Lamps,
    ::testing::Values(LampCase{{"Below"}, "concentration 19.50", {0, 0, 0, 0}, panel_view::kLampGreen},
                      LampCase{{"AboveThreshold1"}, "concentration 19.51", {0, 1, 0, 0}, panel_view::kLampRed},
                      LampCase{{"StateWordBit"}, "state 4", {0, 0, 0, 4}, panel_view::kLampRed},
                      LampCase{{"LinkLost"}, "unplug", {1, 0, 0, 0}, panel_view::kLampRed}),
    kCaseName);

// Holds the console's pause after a configuration until the poller has gone on with
// the old count for a while, as it does over a real line: the panel the new count
// meets was laid out by the old one. Armed for one pause, told from the link's own
// waits by its thread: neither the window's nor the poller's (the one that sleeps the
// poll pause).
class PollsDuringTheConfigurationPause : public platform::Sleeper {
public:
    // Takes the place of the installed sleeper and remembers it, so objects of this kind must be
    // destroyed in the reverse order of their creation.
    explicit PollsDuringTheConfigurationPause(std::function<void()> polls) : polls_(std::move(polls)) {
        previous_ = platform::InstallSleeper(this);
    }
    ~PollsDuringTheConfigurationPause() override { platform::InstallSleeper(previous_); }
    // Called on the window thread while other threads may be in Sleep, hence the lock.
    void Arm() {
        std::lock_guard lock(mutex_);
        armed_ = true;
    }
    // Does not really wait: an ordinary sleep returns at once, which keeps the poller running flat
    // out. The one armed pause lasts as long as polls_ takes.
    void Sleep(std::chrono::milliseconds duration) override {
        {
            std::lock_guard lock(mutex_);
            const auto thread = std::this_thread::get_id();
            // The poll pause is slept by the poller alone, so it gives that thread away. This has
            // to be noted even when nothing is armed, as the later test relies on it.
            if (duration == IndicatorPolling::kPollPause) poller_ = thread;
            // The duration alone is not enough, since the link may wait equally long on the
            // window's or the poller's thread. Holding the poller here would stop the very polls
            // being waited for.
            if (!armed_ || duration != CKalvioDlg::kAfterConfiguration || thread == window_ || thread == poller_)
                return;
            // Disarmed under the lock, so two threads arriving together cannot both take the
            // pause.
            armed_ = false;
        }
        // Called after the lock is released. The poller passes through Sleep between its cycles
        // and needs the same mutex, so holding it here would block the polls that this call waits
        // for.
        polls_();
    }

private:
    std::function<void()> polls_;
    platform::Sleeper* previous_ = nullptr;
    std::mutex mutex_;
    bool armed_ = false;
    // Set when the object is built, so it has to be built on the thread that runs the window.
    const std::thread::id window_ = std::this_thread::get_id();
    // A default id matches no running thread, so the poller is not recognised until it has slept
    // its first pause.
    std::thread::id poller_;
};

// Entry counts configured while polling: the first at start, each later one through
// "Конфигурирование БИ". 0, or more than the unit can hold, is no configuration.
struct CountCase : NamedCase {
    // Needs at least one element, since the first is taken as the count at the start.
    std::vector<int> counts;
};

class CountChanges : public IndicatorConsoleTest, public ::testing::WithParamInterface<CountCase> {
protected:
    // `count` entries: the first count - 1 of the sensor units 31.., then the new unit's 25.
    void ConfigureUnit(int count) {
        // A count of 3 writes 31 and 32 here and 25 into entry 2 below. The second bound keeps a
        // count such as 30 from writing past the unit's entries.
        for (int i = 0; i + 1 < count && i + 1 < ind::kMaxEntries; ++i)
            unit->SetRegister(ind::EntryRegister(i), static_cast<std::uint16_t>(31 + i));
        // Skipped for 0 and for counts that are too large, which have no last entry to write.
        if (count >= 1 && count <= ind::kMaxEntries) unit->SetRegister(ind::EntryRegister(count - 1), ind::kNewUnitId);
        // Written after the entries, so they are in place when the count starts to include them.
        // The number goes in as given, even when the unit cannot hold it.
        unit->SetRegister(ind::kEntryCountRegister, static_cast<std::uint16_t>(count));
        ASSERT_EQ(unit->Control("scan").rfind("ok", 0), 0u);
    }
    // The unit is polled flat out, and a full log takes in nothing more: counts start
    // from an empty log.
    void ClearLog() { ASSERT_EQ(unit->Control("log clear").rfind("ok", 0), 0u); }
    // Until two more record polls came, on a thread that need not serve the window.
    bool TwoMorePolls() {
        // Starts from an empty log, so polls made before the call do not count.
        ClearLog();
        // Only a guard against a hang: a sanitized build on a loaded machine needs seconds.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            int polls = 0;
            // A cycle reads the first record register once, even when it takes two requests, so
            // this counts cycles. The comparison adds 1 or 0.
            for (const auto& s : Traffic()) polls += s.function == 3 && s.first == ind::kRecordFirst;
            if (polls >= 2) return true;
            if (std::chrono::steady_clock::now() > until) return false;
            // Gives the other threads time between two looks at the log.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

// Builds one script that starts with the first count, goes through each later count by way of the
// configuration, and then checks the whole panel against the last one. During each configuration
// the old poller is made to go on for two cycles, so leftovers of the old layout have every chance
// to show.
TEST_P(CountChanges, LeaveTheCellsOfTheNewCountShownAndTheOthersReset) {
    const auto counts = GetParam().counts;
    // Serves as many sensors as the unit can hold, so a later, larger count finds units behind all
    // of its entries.
    Serve(Ids(ind::kMaxEntries - 1), true);
    ConfigureUnit(counts.front());
    // Declared before the sleeper whose callback uses it, so it is also destroyed after it.
    CKalvioDlg console;
    // On the console's own pause worker, while the window thread serves.
    PollsDuringTheConfigurationPause pause([&] {
        // With the old count at 0 no record polls come, and waiting for two would run into the
        // time limit.
        if (console.Polling().EntryCount() > 0) {
            EXPECT_TRUE(TwoMorePolls());
        }
    });
    // A first cycle: the poller has slept its pause and is known by it.
    std::vector<ui::Step> steps = {script::Menu(console_ids::kStart), script::Do([this](ui::Dialog&) { ClearLog(); }),
                                   WaitForCycles()};
    // Filled as the script is built, one message for each impossible count, so the number and
    // order of the messages are checked as well.
    std::vector<std::string> expectedMessages;
    for (std::size_t k = 1; k < counts.size(); ++k) {
        // The count is captured by value because the step runs later, inside RunModal, when the
        // loop is long over. Arming comes last in the step, directly before the menu item whose
        // pause is meant.
        steps.push_back(script::Do([this, &pause, count = counts[k]](ui::Dialog&) {
            ConfigureUnit(count);
            pause.Arm();
        }));
        steps.push_back(script::Menu(console_ids::kConfigure));
        // The wizard left at once: the console reads the unit again all the same.
        backend.OnOpen(kalvio::ids::unit_count::kTemplate, {script::Click(ui::kIdCancel)});
        // The first count is left out, as all the cases start with a valid one.
        if (counts[k] < 1 || counts[k] > ind::kMaxEntries) expectedMessages.push_back(CKalvioDlg::kNotConfigured);
    }
    // A count the unit cannot hold is treated like 0: after 30 the panel has to be empty.
    const int count = counts.back() <= ind::kMaxEntries ? counts.back() : 0;
    // Cleared so that the wait for cycles below sees polls made with the new count.
    steps.push_back(script::Do([this](ui::Dialog&) { ClearLog(); }));
    if (count > 0) steps.push_back(WaitForCycles());
    steps.push_back(script::Do([&](ui::Dialog& d) {
        // No records come for no entries: give the cycles time to clear what they would.
        if (count == 0) d.WaitServing([] { return false; }, std::chrono::milliseconds(200));
        auto& polling = Console(d).Polling();
        // Polling goes on even after a configuration with no entries, unlike a start with a count
        // of 0, which does not begin it.
        EXPECT_TRUE(polling.Polling());
        EXPECT_EQ(polling.EntryCount(), count);
        for (int cell = 0; cell < ind::kCellCount; ++cell) {
            SCOPED_TRACE("cell " + std::to_string(cell));
            const auto ids = console_ids::Cell(cell);
            // For a count of 3 these are cells 0, 1 and 20; for 1, cell 20 alone; for 0, none.
            const bool holds = count > 0 && (cell == ind::kNewUnitCell || cell < count - 1);
            // Cell 20 is filled from the last record, so its index moves with the count: entry 2
            // for a count of 3, entry 20 for 21.
            const int entry = cell == ind::kNewUnitCell ? count - 1 : cell;
            const std::string number = cell == ind::kNewUnitCell ? "25" : holds ? std::to_string(31 + cell) : "0";
            EXPECT_EQ(d.Text(ids.number), number);
            EXPECT_TRUE(d.IsVisible(ids.number));
            EXPECT_TRUE(d.IsVisible(ids.frame));
            if (holds) {
                // The expected value is read from the unit, so the check holds for whatever
                // threshold the simulator gives that entry.
                const auto threshold1 = unit->Register(ind::RecordRegister(entry) + ind::kRecordThreshold1);
                EXPECT_EQ(d.Text(ids.threshold1), std::to_string(threshold1));
                EXPECT_NE(d.Text(ids.concentration), "0") << "a record shows at least 0.0";
                EXPECT_TRUE(d.IsVisible(ids.concentration));
                EXPECT_TRUE(d.IsVisible(ids.threshold1Label));
                // The lamp and the record must appear and vanish together, because the state
                // dialog is opened from the lamp.
                EXPECT_NE(polling.LampState(cell), panel_view::kLampGrey);
                EXPECT_TRUE(polling.StateOf(cell).has_value());
            } else {
                EXPECT_EQ(d.Text(ids.threshold1), "0");
                EXPECT_EQ(d.Text(ids.concentration), "0");
                // Cells beside a configuration hide their values; an empty panel shows them all.
                EXPECT_EQ(d.IsVisible(ids.concentration), count == 0 || cell == ind::kNewUnitCell);
                EXPECT_EQ(d.IsVisible(ids.threshold1Label), count == 0 || cell == ind::kNewUnitCell);
                EXPECT_EQ(polling.LampState(cell), panel_view::kLampGrey);
                EXPECT_EQ(d.ImageOf(ids.lamp).Pixels(), panel_view::LampPicture(panel_view::kLampGrey).Pixels());
                EXPECT_FALSE(polling.StateOf(cell).has_value()) << "a grey lamp has no record to show";
            }
        }
        // With entries, the new unit at 25 is found and its address shown; with none, the control
        // is hidden.
        EXPECT_EQ(d.IsVisible(console_ids::kFoundAddress), count > 0);
    }));
    steps.push_back(script::Menu(console_ids::kExit));
    // Registered last because the script depends on the counts; nothing has run up to this point.
    backend.OnOpen(console_ids::kTemplate, steps);
    console.RunModal();
    EXPECT_EQ(backend.MessageTexts(), expectedMessages);
}

// 10 to 11 goes from one read to two, and 21 to 11 moves the split between the reads. The cases
// through 0 or 1 check that a count in the middle leaves nothing behind for the last one.
INSTANTIATE_TEST_SUITE_P(Counts, CountChanges,
                         ::testing::Values(CountCase{{"Grow2To3"}, {2, 3}}, CountCase{{"Shrink4To1"}, {4, 1}},
                                           CountCase{{"Shrink21To11"}, {21, 11}}, CountCase{{"Grow10To11"}, {10, 11}},
                                           CountCase{{"Grow2To0To21"}, {2, 0, 21}}, CountCase{{"Shrink21To0"}, {21, 0}},
                                           CountCase{{"Shrink2To30"}, {2, 30}},
                                           CountCase{{"Shrink21To1To3"}, {21, 1, 3}}),
                         kCaseName);

// A unit without entries is not a failed connection: the console says it is not configured and
// does not poll, but keeps the configuration item enabled so that the user can put it right.
TEST_F(IndicatorOnSimulator, ACountOfZeroAtStartPollsNothingAndLeavesTheConfigurationUsable) {
    Serve({5, 7}, false);
    unit->SetRegister(ind::kEntryCountRegister, 0);
    // Both start with the opposite of what is expected, so a script step that did not run fails
    // the test.
    bool configureEnabled = false, polling = true;
    backend.OnOpen(console_ids::kTemplate, {script::Menu(console_ids::kStart), script::Do([&](ui::Dialog& d) {
                                                configureEnabled = d.IsMenuItemEnabled(console_ids::kConfigure);
                                                polling = Console(d).Polling().Polling();
                                            }),
                                            script::Menu(console_ids::kExit)});
    CKalvioDlg().RunModal();
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{CKalvioDlg::kNotConfigured});
    EXPECT_TRUE(configureEnabled);
    EXPECT_FALSE(polling);
}

struct StopCase : NamedCase {
    bool tcp;
    // How many one-second waits the reopen delay must consist of: for the serial link the expected
    // list is 1000, 1000, and for TCP it is ten times 1000.
    int reopenSeconds;
};

class StopDuringASlowRequest : public IndicatorConsoleTest, public ::testing::WithParamInterface<StopCase> {};

// Stops the console while a request is still waiting for its answer. The polling has to end before
// the link is closed, otherwise the poller would fail on a closed link and leave a message.
TEST_P(StopDuringASlowRequest, EndsThePollingBeforeTheLinkClosesAndWaitsOutTheReopenDelay) {
    Serve({5, 7}, GetParam().tcp);
    // Start as the opposite of what is expected, like the flags of the other scripted tests.
    bool closed = false, stillPolling = true;
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForCycles(), script::Do([&](ui::Dialog& d) {
                        ASSERT_EQ(unit->Control("fault slow 400").rfind("ok", 0), 0u);
                        // The wait below ends when the log grows past this, so a request made
                        // after the slowdown has reached the unit and the stop falls into it.
                        const std::size_t seen = Traffic().size();
                        d.WaitServing([&] { return Traffic().size() > seen; }, std::chrono::seconds(5));
                    }),
                    script::Menu(console_ids::kStop), script::Do([&](ui::Dialog& d) {
                        // Read directly after the stop returns, with no waiting: the polling must
                        // have ended by then, not soon after.
                        stillPolling = Console(d).Polling().Polling();
                        closed = Console(d).Link()->IsOpen() == 0;
                        // Lets the reopen delay run out before the exit, so that all of its steps
                        // are recorded when they are compared. Serving the window meanwhile keeps
                        // the dialog alive, and the time limit prevents a hang.
                        d.WaitServing([&] { return !Console(d).Polling().ReopenWaitPending(); },
                                      std::chrono::seconds(5));
                    }),
                    script::Menu(console_ids::kExit)});
    CKalvioDlg().RunModal();
    // A poll cut off by the closing link would have shown up as a message to the user.
    EXPECT_TRUE(backend.MessageTexts().empty());
    EXPECT_FALSE(stillPolling);
    EXPECT_TRUE(closed);
    // The reopen wait's thread: one-second steps over the link's delay.
    EXPECT_THAT(sleeper.WaitsByThread(), ::testing::Contains(std::vector<long>(GetParam().reopenSeconds, 1000)));
}

// The delay depends on the kind of link, so each kind is run with its own number of seconds.
INSTANTIATE_TEST_SUITE_P(Links, StopDuringASlowRequest,
                         ::testing::Values(StopCase{{"Serial"}, false, 2}, StopCase{{"Tcp"}, true, 10}), kCaseName);

}  // namespace
}  // namespace kalvio::test
