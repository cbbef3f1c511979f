// The indicator console polling the simulated indicator unit over RTU and TCP.
#include <set>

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

std::vector<int> Ids(int count) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(31 + i);
    return ids;
}

struct ShapeCase : NamedCase {
    int entries;
    std::set<std::pair<int, int>> reads;  // (first, count) of the record reads
    bool tcp;
};

class RequestShapes : public IndicatorConsoleTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RequestShapes, ReadTheRecordsInOneOrTwoRequestsAndFillTheirCells) {
    const auto c = GetParam();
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

    std::set<std::pair<int, int>> reads;
    for (const auto& s : Traffic())
        if (s.function == 3 && s.first >= ind::kRecordFirst && s.first < ind::kRouteWindowSerial) reads.insert({s.first, s.count});
    EXPECT_EQ(reads, c.reads);
    for (int cell = 0; cell < ind::kNewUnitCell; ++cell)
        EXPECT_EQ(numbers[cell], cell < c.entries - 1 ? std::to_string(ids[cell]) : "0") << "cell " << cell;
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
    ASSERT_EQ(unit->Control("unit 5 concentration 13.57").rfind("ok", 0), 0u);
    ASSERT_EQ(unit->Control("scan").rfind("ok", 0), 0u);
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForCycles(), script::Do([&](ui::Dialog& d) {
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
                        for (int cell = 2; cell < ind::kNewUnitCell; ++cell) {
                            const auto ids = console_ids::Cell(cell);
                            EXPECT_FALSE(d.IsVisible(ids.concentration)) << cell;
                            EXPECT_FALSE(d.IsVisible(ids.threshold1Label)) << cell;
                            EXPECT_TRUE(d.IsVisible(ids.number)) << cell;
                            EXPECT_TRUE(d.IsVisible(ids.frame)) << cell;
                        }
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
                        EXPECT_EQ(d.Text(console_ids::Cell(0).number), "0");
                        EXPECT_EQ(d.Text(console_ids::Cell(20).number), "25");
                    }),
                    script::Menu(console_ids::kExit)});
    CKalvioDlg().RunModal();
    EXPECT_TRUE(backend.MessageTexts().empty());
}

struct LampCase : NamedCase {
    const char* command;  // to the sensor unit at 5, in cell 0
    model::StateRecord state;
    int lamp;
};

class Lamps : public IndicatorConsoleTest, public ::testing::WithParamInterface<LampCase> {};

TEST_P(Lamps, FollowTheStateRecordOfTheCell) {
    const auto c = GetParam();
    Serve({5, 7}, false);
    ASSERT_EQ(unit->Control(std::string("unit 5 ") + c.command).rfind("ok", 0), 0u);
    ASSERT_EQ(unit->Control("scan").rfind("ok", 0), 0u);
    model::StateRecord state;
    int lamp = -1;
    backend.OnOpen(console_ids::kTemplate, {script::Menu(console_ids::kStart), WaitForCycles(),
                                            script::Do([&](ui::Dialog& d) {
                                                state = Console(d).Polling().StateOf(0);
                                                lamp = Console(d).Polling().LampState(0);
                                            }),
                                            script::Menu(console_ids::kExit)});
    CKalvioDlg().RunModal();
    EXPECT_EQ(state.linkLost, c.state.linkLost);
    EXPECT_EQ(state.threshold1Exceeded, c.state.threshold1Exceeded);
    EXPECT_EQ(state.threshold2Exceeded, c.state.threshold2Exceeded);
    EXPECT_EQ(state.stateWord, c.state.stateWord);
    EXPECT_EQ(lamp, c.lamp);
}

INSTANTIATE_TEST_SUITE_P(
    Cell0, Lamps,
    ::testing::Values(LampCase{{"Below"}, "concentration 19.50", {0, 0, 0, 0}, panel_view::kLampGreen},
                      LampCase{{"AboveThreshold1"}, "concentration 19.51", {0, 1, 0, 0}, panel_view::kLampRed},
                      LampCase{{"StateWordBit"}, "state 4", {0, 0, 0, 4}, panel_view::kLampRed},
                      LampCase{{"LinkLost"}, "unplug", {1, 0, 0, 0}, panel_view::kLampRed}),
    kCaseName);

// The count re-read after a configuration: 0, or more than the unit can hold, is no
// configuration; polling goes on over an empty panel.
struct CountCase : NamedCase {
    int count;
};

class CountChanges : public IndicatorConsoleTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountChanges, WhilePollingClearThePanel) {
    Serve({5, 7}, true);
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForCycles(), script::Do([&](ui::Dialog&) {
                        unit->SetRegister(ind::kEntryCountRegister, static_cast<std::uint16_t>(GetParam().count));
                    }),
                    script::Menu(console_ids::kConfigure), WaitForCycles(0), script::Do([](ui::Dialog& d) {
                        // Cycles go on reading nothing; the panel shows no unit.
                        d.WaitServing([] { return false; }, std::chrono::milliseconds(100));
                        EXPECT_EQ(Console(d).Polling().EntryCount(), 0);
                        EXPECT_EQ(d.Text(console_ids::Cell(0).number), "0");
                        EXPECT_EQ(Console(d).Polling().LampState(0), panel_view::kLampGrey);
                        EXPECT_EQ(Console(d).Polling().LampState(20), panel_view::kLampGrey);
                        EXPECT_TRUE(Console(d).Polling().Polling());
                    }),
                    script::Menu(console_ids::kExit)});
    // The wizard left at once: the console reads the unit again all the same.
    backend.OnOpen(kalvio::ids::unit_count::kTemplate, {script::Click(ui::kIdCancel)});
    CKalvioDlg().RunModal();
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{CKalvioDlg::kNotConfigured});
}

INSTANTIATE_TEST_SUITE_P(Counts, CountChanges,
                         ::testing::Values(CountCase{{"Zero"}, 0}, CountCase{{"Thirty"}, 30}), kCaseName);

TEST_F(IndicatorOnSimulator, ACountOfZeroAtStartPollsNothingAndLeavesTheConfigurationUsable) {
    Serve({5, 7}, false);
    unit->SetRegister(ind::kEntryCountRegister, 0);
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
    int reopenSeconds;
};

class StopDuringASlowRequest : public IndicatorConsoleTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopDuringASlowRequest, EndsThePollingBeforeTheLinkClosesAndWaitsOutTheReopenDelay) {
    Serve({5, 7}, GetParam().tcp);
    bool closed = false, stillPolling = true;
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForCycles(1), script::Do([&](ui::Dialog& d) {
                        ASSERT_EQ(unit->Control("fault slow 400").rfind("ok", 0), 0u);
                        const std::size_t seen = Traffic().size();
                        d.WaitServing([&] { return Traffic().size() > seen; }, std::chrono::seconds(5));
                    }),
                    script::Menu(console_ids::kStop), script::Do([&](ui::Dialog& d) {
                        stillPolling = Console(d).Polling().Polling();
                        closed = Console(d).Link()->IsOpen() == 0;
                        d.WaitServing([&] { return !Console(d).Polling().ReopenWaitPending(); }, std::chrono::seconds(5));
                    }),
                    script::Menu(console_ids::kExit)});
    CKalvioDlg().RunModal();
    EXPECT_TRUE(backend.MessageTexts().empty());
    EXPECT_FALSE(stillPolling);
    EXPECT_TRUE(closed);
    // The reopen wait's thread: one-second steps over the link's delay.
    EXPECT_THAT(sleeper.WaitsByThread(), ::testing::Contains(std::vector<long>(GetParam().reopenSeconds, 1000)));
}

INSTANTIATE_TEST_SUITE_P(Links, StopDuringASlowRequest,
                         ::testing::Values(StopCase{{"Serial"}, false, 2}, StopCase{{"Tcp"}, true, 10}),
                         kCaseName);

}  // namespace
}  // namespace kalvio::test
