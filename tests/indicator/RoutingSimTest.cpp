// A double-clicked cell routes the indicator unit to its sensor unit, which a sensor
// console then services through the routing window until it closes.
#include "IndicatorFixture.h"
#include "NamedCase.h"
#include "resources/ids/SensorConsoleIds.h"
#include "resources/ids/SharedIds.h"
#include "resources/ids/UnitStateIds.h"
#include "sensor/Dekta.h"
#include "sensor/StateError.h"

namespace kalvio::test {
namespace {

using indicator::CKalvioDlg;
namespace script = ui::script;
namespace sensor_ids = kalvio::ids::sensor_console;
namespace state_ids = kalvio::ids::unit_state;

class StateOfAUnit : public IndicatorConsoleTest {};

// Record reads of the indicator polling; a single link-lost word is the selection's.
bool IsPoll(const Seen& s) {
    // The upper bound is exclusive so that the sensor console's 32-word read through the route
    // window stays in the filtered traffic. The count test keeps the selection's one-word read of
    // a record, which lies in the same register range.
    return s.function == 3 && s.first >= ind::kRecordFirst && s.first < ind::kRouteWindowSerial && s.count > 1;
}

// Keeps the order of the requests. Routing filters both its count at the double-click and the
// traffic it slices afterwards through this, so the count is a valid index into the second list.
std::vector<Seen> WithoutIndicatorPolls(const std::vector<Seen>& traffic) {
    std::vector<Seen> out;
    for (const auto& s : traffic)
        if (!IsPoll(s)) out.push_back(s);
    return out;
}

struct RouteCase : NamedCase {
    bool tcp;
    // base is the first register of the window the routed unit is read through, routeCommand the
    // word written to register 21, and routeRead the register read once after that write.
    int base, routeCommand, routeRead;
    // Cells and entries both count from 0: of the units 5, 7 and 25, entry 1 is unit 7 and entry 2
    // is unit 25. The cell need not equal the entry, as the case with cell 20 and entry 2 shows.
    int cell, entry, id;  // the cell double-clicked, its entry of 5, 7, 25 and the unit's ID
};

class Routing : public IndicatorConsoleTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(Routing, RoutesTheCellsUnitServicesItAtTheWindowAndReleasesItOnClose) {
    const auto c = GetParam();
    Serve({5, 7}, c.tcp);
    // rfind with position 0 asks only whether the reply starts with "ok". The value set here is
    // the one the sensor console's script later waits for, which shows that the console reads this
    // very unit through the route.
    ASSERT_EQ(unit->Control("unit " + std::to_string(c.id) + " concentration 12.5").rfind("ok", 0), 0u);
    std::size_t atDoubleClick = 0;
    std::chrono::milliseconds pauseWhileOpen{0}, pauseAfter{0};
    int base = 0, routedWhileOpen = 0;
    journal::Where indicatorBefore, routedChange, indicatorAfter;
    // Set once the console exists and before RunModal. The scripted steps that use it run inside
    // RunModal, so they never meet the null.
    CKalvioDlg* owner = nullptr;
    // The sensor console's script plays to its exit during the double-click step, so the step
    // after it already sees the route released and the poll pause restored.
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForCycles(), script::Do([&](ui::Dialog& d) {
                        // Read after connecting and before any route is made: the link kind alone
                        // has to settle the base, 800 for serial and 1200 for TCP.
                        base = link::RegisterBase;
                        EXPECT_EQ(Console(d).RouteCommand(), c.routeCommand);
                        EXPECT_EQ(Console(d).RouteReadRegister(), c.routeRead);
                        // Polls run on their own timing, so a raw count would not mark a
                        // repeatable place in the traffic. Without them it marks where the
                        // double-click's own requests begin.
                        atDoubleClick = WithoutIndicatorPolls(Traffic()).size();
                        indicatorBefore = Console(d).Session().Where();
                    }),
                    script::DoubleClickControl(console_ids::Cell(c.cell).frame), script::Do([&](ui::Dialog& d) {
                        pauseAfter = Console(d).Polling().PollPause();
                        indicatorAfter = Console(d).Session().Where();
                    }),
                    script::Menu(console_ids::kExit)});
    // Waiting for the concentration first means that a poll through the window has succeeded
    // before the caption, the pause and the routed unit are looked at.
    backend.OnOpen(sensor_ids::kTemplate,
                   {WaitForText(sensor_ids::kConcentrationField, "12.5"), script::Do([&](ui::Dialog& d) {
                        EXPECT_EQ(d.Caption(), "Настройка БС №" + std::to_string(c.id));
                        // The indicator console's own poll pause, doubled meanwhile.
                        pauseWhileOpen = owner->Polling().PollPause();
                        // The service record names the unit changed now by its ID.
                        routedWhileOpen = owner->Session().RoutedUnit();
                        // The cast to a reference throws if the dialog opened under this template
                        // is not a CDektaDlg, so a wrong window cannot pass unnoticed.
                        routedChange = dynamic_cast<sensor::CDektaDlg&>(d).Session().Where();
                    }),
                    script::Menu(sensor_ids::kExit)});
    // A named object rather than a temporary, because the steps reach it through owner and its
    // session is read again after RunModal returns.
    CKalvioDlg console;
    owner = &console;
    console.RunModal();

    EXPECT_EQ(base, c.base);
    EXPECT_EQ(routedWhileOpen, c.id);
    EXPECT_EQ(console.Session().RoutedUnit(), 0);
    // A change in the routed console names the unit by its ID behind the indicator unit,
    // over the indicator console's own line; once released, changes name the indicator unit.
    EXPECT_EQ(indicatorBefore.unit, "БИ с адресом 1");
    // Only the start is compared, a loopback address or a device path, so the port number or
    // device name may vary.
    EXPECT_EQ(indicatorBefore.via.rfind(c.tcp ? "127.0.0.1:" : "/dev/", 0), 0u) << indicatorBefore.via;
    EXPECT_EQ(routedChange.unit, "БС с ID " + std::to_string(c.id) + " через БИ с адресом 1");
    EXPECT_EQ(routedChange.via, indicatorBefore.via);
    EXPECT_EQ(indicatorAfter.unit, "БИ с адресом 1");
    EXPECT_EQ(indicatorAfter.via, indicatorBefore.via);
    EXPECT_EQ(pauseWhileOpen, std::chrono::milliseconds(2000));
    EXPECT_EQ(pauseAfter, std::chrono::milliseconds(1000));
    auto after = WithoutIndicatorPolls(Traffic());
    // Drops what was sent before the double-click. The min keeps the erase inside the vector: if
    // the traffic were shorter than the count, the list would end up empty and the size check
    // below would report it.
    after.erase(after.begin(), after.begin() + static_cast<long>(std::min(after.size(), atDoubleClick)));
    const std::uint16_t route = static_cast<std::uint16_t>(c.routeCommand);
    const std::uint16_t id = static_cast<std::uint16_t>(c.id);
    // The order matters: the entry is looked up and its link-lost word read before anything is
    // written, and the ID goes to register 22 before the command goes to 21. The first case writes
    // 7 to 22 and 7 to 21, then reads 32; over TCP it writes 7 and 9, then reads 34.
    const std::vector<Seen> selection = {{3, ind::kEntryCountRegister, 1, {}},
                                         {3, ind::EntryRegister(c.entry), 1, {}},
                                         {3, ind::RecordRegister(c.entry) + ind::kRecordLinkLost, 1, {}},
                                         {16, 22, 1, {id}},
                                         {16, 21, 1, {route}},
                                         {3, c.routeRead, 1, {}}};
    // The 3 stand for the sensor console's first poll and the two writes of the release. They also
    // keep after.end() - 2 below inside the vector.
    ASSERT_GE(after.size(), selection.size() + 3) << ::testing::PrintToString(after);
    // Counted from the double-click: the indicator polls before it are gone, so the
    // selection starts where the console's own requests do.
    const auto first = std::search(after.begin(), after.end(), selection.begin(), selection.end());
    ASSERT_NE(first, after.end()) << ::testing::PrintToString(after);
    const Seen sensorPoll{3, c.base, 32, {}};
    // The poll must follow the selection directly, so a further request between the route and the
    // first read through the window fails here.
    EXPECT_EQ(*(first + static_cast<long>(selection.size())), sensorPoll);
    // Releasing is the selection's pair of writes with ID 0. Comparing it with the tail shows
    // that, apart from polls, nothing is sent after the release, even when the indicator console
    // itself closes.
    const std::vector<Seen> release = {{16, 22, 1, {0}}, {16, 21, 1, {route}}};
    EXPECT_TRUE(std::equal(release.begin(), release.end(), after.end() - 2)) << ::testing::PrintToString(after);
    EXPECT_TRUE(backend.MessageTexts().empty());
}

// The third case shares its link and route numbers with the first and differs in cell, entry and
// ID, so it checks the way from cell to unit and nothing about the route.
INSTANTIATE_TEST_SUITE_P(Links, Routing,
                         ::testing::Values(RouteCase{{"Serial"}, false, 800, 7, 32, 1, 1, 7},
                                           RouteCase{{"Tcp"}, true, 1200, 9, 34, 1, 1, 7},
                                           // The new-unit cell routes to the unit at 25 itself.
                                           RouteCase{{"NewUnitCellSerial"}, false, 800, 7, 32, 20, 2, 25}),
                         kCaseName);

struct RefusalCase : NamedCase {
    int cell;
    const char* command;  // to the simulator first, or ""
    const char* message;
};

class Refusals : public IndicatorConsoleTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, OpenNoSensorConsoleAndRouteNothing) {
    const auto c = GetParam();
    Serve({5, 7}, false);
    // A case with nothing to send holds "" and not null, because the first character is read here.
    if (*c.command) {
        ASSERT_EQ(unit->Control(c.command).rfind("ok", 0), 0u);
    }
    // Comes after the case's command, so that the indicator unit's records already reflect an
    // unplugged unit when the console reads them.
    ASSERT_EQ(unit->Control("scan").rfind("ok", 0), 0u);
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForCycles(),
                    script::DoubleClickControl(console_ids::Cell(c.cell).frame), script::Menu(console_ids::kExit)});
    CKalvioDlg().RunModal();
    // The whole list is compared, so a second message box would fail as well as a missing one.
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(backend.Opened(), std::vector<int>{console_ids::kTemplate});
    // Both steps of a route are function 16 writes, to registers 22 and 21. Finding none in the
    // whole run shows that the refusal came before the route was touched.
    for (const auto& s : Traffic()) EXPECT_NE(s.function, 16) << s;
}

// Units 5 and 7 take cells 0 and 1, so cell 2 is the first one without an entry. Cell 1 is a
// configured cell and is refused only because its unit was unplugged.
INSTANTIATE_TEST_SUITE_P(Cells, Refusals,
                         ::testing::Values(RefusalCase{{"CellWithoutEntry"}, 2, "", CKalvioDlg::kUnitNotConfigured},
                                           RefusalCase{{"CellBeyondEntries"}, 12, "", CKalvioDlg::kUnitNotConfigured},
                                           RefusalCase{
                                               {"UnitLinkLost"}, 1, "unit 7 unplug", CKalvioDlg::kUnitUnreachable}),
                         kCaseName);

TEST_F(StateOfAUnit, ALampOpensTheUnitsStateBesideItOnTheScreen) {
    Serve({5, 7}, false);
    ASSERT_EQ(unit->Control("unit 7 concentration 25").rfind("ok", 0), 0u);
    // 18 is 2 + 16, which sets bits 1 and 4. Together with a concentration between the two
    // thresholds, this makes three of the nine lamps show the cross.
    ASSERT_EQ(unit->Control("unit 7 state 18").rfind("ok", 0), 0u);
    ui::Rect lamp;
    ui::Point placed{-1, -1};
    std::vector<ui::Image> shown;
    backend.OnOpen(console_ids::kTemplate,
                   {script::Do([](ui::Dialog& d) {
                        // Gives the console a known place before the lamp is clicked: window
                        // corner (300, 200) plus client offset (3, 40) puts the client area at
                        // (303, 240). A lamp at (10, 20) in it would give a state window at (313,
                        // 260).
                        d.NoteWindowGeometry({300, 200}, {3, 40});
                    }),
                    script::Menu(console_ids::kStart), script::WaitUntil([](ui::Dialog& d) {
                        return d.Text(console_ids::Cell(1).concentration) == "25.";
                    }),
                    script::Do([&](ui::Dialog& d) { lamp = d.ControlRect(console_ids::Cell(1).lamp); }),
                    script::DoubleClickControl(console_ids::Cell(1).lamp), script::Menu(console_ids::kExit)});
    backend.OnOpen(state_ids::kTemplate, {script::Do([&](ui::Dialog& d) {
                                              placed = d.WindowPosition();
                                              // The lamps have consecutive control IDs starting at
                                              // kLinkLostLamp, so the index in shown is the offset
                                              // from that ID.
                                              for (int i = 0; i < sensor::CStateError::kLampCount; ++i)
                                                  shown.push_back(d.ImageOf(state_ids::kLinkLostLamp + i));
                                          }),
                                          script::Click(ui::kIdOk)});
    CKalvioDlg().RunModal();
    // The lamp's corner in the console's client area, converted to the screen.
    EXPECT_EQ(placed, (ui::Point{303 + lamp.left, 240 + lamp.top}));
    // Compares pixels and not bitmap IDs. The 20 by 20 cut has to match the size of the lamp's
    // image for the two to be equal.
    const auto picture = [](int bitmap) { return resources::BitmapById(bitmap).CopyOut({0, 0, 20, 20}).Pixels(); };
    // Must stop the test on a mismatch, because the loops below index up to 8. Between them they
    // cover every lamp from 0 to 8 once.
    ASSERT_EQ(shown.size(), 9u);
    // Threshold 1 (20) exceeded, not threshold 2 (40); state bits 1 and 4.
    for (int i : {1, 4, 7}) EXPECT_EQ(shown[i].Pixels(), picture(kalvio::ids::kCrossBitmap)) << i;
    for (int i : {0, 2, 3, 5, 6, 8}) EXPECT_EQ(shown[i].Pixels(), picture(kalvio::ids::kTickBitmap)) << i;
    EXPECT_TRUE(backend.MessageTexts().empty());
}

// After "Остановить" the menu says "not connected": a double-click must neither reopen
// the closed link inside its reopen delay nor show a record the grey panel no longer shows.
struct AfterStopCase : NamedCase {
    bool tcp;
    bool lamp;  // else the frame
};

class AfterStop : public IndicatorConsoleTest, public ::testing::WithParamInterface<AfterStopCase> {};

TEST_P(AfterStop, ADoubleClickDoesNothing) {
    const auto c = GetParam();
    Serve({5, 7}, c.tcp);
    std::size_t atStop = 0;
    // Starts as the opposite of what is expected, so the check fails if the step that sets it
    // never runs.
    bool openAfter = true;
    const auto cell = console_ids::Cell(1);
    // The traffic is counted after the stop and before the double-click, so whatever the click or
    // the later exit sends would raise the total.
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForCycles(), script::Menu(console_ids::kStop),
                    script::Do([&](ui::Dialog&) { atStop = Traffic().size(); }),
                    script::DoubleClickControl(c.lamp ? cell.lamp : cell.frame),
                    script::Do([&](ui::Dialog& d) { openAfter = Console(d).Link()->IsOpen() != 0; }),
                    script::Menu(console_ids::kExit)});
    CKalvioDlg().RunModal();
    EXPECT_EQ(backend.Opened(), std::vector<int>{console_ids::kTemplate});
    EXPECT_TRUE(backend.MessageTexts().empty()) << ::testing::PrintToString(backend.MessageTexts());
    // Polls are not filtered out here: the equality also needs the stop to have ended the polling
    // before the count was taken.
    EXPECT_EQ(Traffic().size(), atStop) << ::testing::PrintToString(Traffic());
    EXPECT_FALSE(openAfter);
}

INSTANTIATE_TEST_SUITE_P(Clicks, AfterStop,
                         ::testing::Values(AfterStopCase{{"FrameSerial"}, false, false},
                                           AfterStopCase{{"FrameTcp"}, true, false},
                                           AfterStopCase{{"LampSerial"}, false, true}),
                         kCaseName);

// Without a start there are no records to look a cell up in. The click must stay silent even so,
// and not give the "not configured" message that an empty cell gives while the console is polling.
TEST_F(IndicatorConsoleTest, DoubleClicksDoNothingBeforeTheFirstConnect) {
    backend.OnOpen(console_ids::kTemplate,
                   {script::DoubleClickControl(console_ids::Cell(1).frame),
                    script::DoubleClickControl(console_ids::Cell(1).lamp), script::Menu(console_ids::kExit)});
    CKalvioDlg().RunModal();
    EXPECT_TRUE(backend.MessageTexts().empty());
    EXPECT_EQ(backend.Opened(), std::vector<int>{console_ids::kTemplate});
}

}  // namespace
}  // namespace kalvio::test
