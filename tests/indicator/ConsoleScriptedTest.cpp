// The indicator console against a unit played by the test: failures the simulator
// does not stage, the menu states and the dialogs the console lends its link to.
#include "IndicatorFixture.h"
#include "NamedCase.h"
#include "indicator/PanelView.h"
#include "link/LinkMessages.h"
#include "resources/ids/SurveyIds.h"
#include "resources/ids/LanguageChoiceIds.h"
#include "resources/ids/LineScanIds.h"
#include "resources/ids/ReadingsLogIds.h"
#include "resources/ids/EventLogIds.h"
#include "resources/ids/UnitIntervalIds.h"
#include "resources/ids/UnitTagIds.h"
#include "resources/ids/ServiceJournalIds.h"
#include "resources/ids/SharedIds.h"
#include "resources/ids/TrafficMonitorIds.h"
#include "resources/ids/UnitSettingsIds.h"
#include "resources/ids/TrendsIds.h"
#include "resources/ids/UnitStateIds.h"
#include "sensor/StateError.h"

namespace kalvio::test {
namespace {

using indicator::CKalvioDlg;
using indicator::IndicatorPolling;
namespace script = ui::script;
namespace panel_view = indicator::panel_view;
namespace state_ids = kalvio::ids::unit_state;

// An indicator unit of `ids` (the last one 25) as a register bank on a serial line.
class IndicatorOnBank : public IndicatorConsoleTest {
protected:
    // Writes the number of entries and their ids into the bank, then points the console at the
    // peer's line. Call it before the console starts, since the console reads this configuration
    // when it connects.
    void Configure(const std::vector<int>& ids) {
        bank.Set(ind::kEntryCountRegister, static_cast<std::uint16_t>(ids.size()));
        for (std::size_t i = 0; i < ids.size(); ++i)
            bank.Set(ind::EntryRegister(static_cast<int>(i)), static_cast<std::uint16_t>(ids[i]));
        UseSerialLink(peer.Path());
    }
    // The requests the peer received, in order of arrival.
    std::vector<Seen> BankTraffic() { return test::Traffic(peer); }

    // Declared before the peer, whose initializer takes a responder from it. Members are destroyed
    // in reverse order, so the bank also outlives the peer that answers from it.
    RegisterBank bank;
    ScriptedRtuPeer peer{bank.AsResponder()};
};

// Eleven entries are read in two requests, 42 registers from 500 and 35 from 542; either
// one going silent after a good cycle.
struct LostRequestCase : NamedCase {
    // Either 500 or 542, the starts of the two requests. A record takes 7 registers, so 42 of them
    // are entries 0 to 5 and 35 are entries 6 to 10.
    int silentFrom;  // first register of the request that goes unanswered
};

class ACycleOfTwoRequests : public IndicatorOnBank, public ::testing::WithParamInterface<LostRequestCase> {};

// Lets one good cycle fill the panel, then silences one request and waits for the polling to end
// by itself. Afterwards the panel, the lamp's record, the menu, the messages and the traffic must
// all agree that the link was lost, though not closed.
TEST_P(ACycleOfTwoRequests, FailsWhenEitherFailsSendsNothingAfterItAndLeavesNoRecordBehindTheGreyPanel) {
    std::vector<int> ids;
    for (int id = 1; id <= 10; ++id) ids.push_back(id);
    ids.push_back(25);
    Configure(ids);
    // A cleared cell shows \"0\", so \"20\" in the threshold field proves that a cycle has
    // arrived; the script waits for it before it breaks the line.
    bank.Set(ind::RecordRegister(0) + ind::kRecordThreshold1, 20);
    // A state word that is not zero gives the cell a real state record, one the failure then has
    // to remove.
    bank.Set(ind::RecordRegister(0) + ind::kRecordStateWord, 4);
    // The checks below live in a script step; this flag proves that the step was reached and they
    // did run.
    bool ended = false;
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart),
                    script::WaitUntil([](ui::Dialog& d) { return d.Text(console_ids::Cell(0).threshold1) == "20"; }),
                    script::Do([&](ui::Dialog&) { bank.Misbehave(GetParam().silentFrom, Misbehaviour::Silent); }),
                    script::WaitUntil([](ui::Dialog& d) { return !Console(d).Polling().Polling(); }),
                    script::Do([&](ui::Dialog& d) {
                        ended = true;
                        // What was read of the failed cycle is not shown: the panel is cleared.
                        EXPECT_EQ(d.Text(console_ids::Cell(0).threshold1), "0");
                        // The stored lamp state and the record are checked besides the text,
                        // because a double click on the lamp goes by them and not by what is
                        // drawn.
                        EXPECT_EQ(Console(d).Polling().LampState(0), panel_view::kLampGrey);
                        EXPECT_FALSE(Console(d).Polling().StateOf(0).has_value());
                        // Lost: the link stays open and the menu connected.
                        EXPECT_EQ(Console(d).Link()->IsOpen(), 1);
                        // Stop must stay available, since the link object is still open and the
                        // user has to be able to close it.
                        EXPECT_TRUE(d.IsMenuItemEnabled(console_ids::kStop));
                    }),
                    // The grey lamp has no record: the state dialog must not bring back the old one.
                    script::DoubleClickControl(console_ids::Cell(0).lamp), script::Menu(console_ids::kExit)});
    CKalvioDlg(dialogs).RunModal();
    EXPECT_TRUE(ended);
    // The console is the sole dialog opened, so the double click on the grey lamp brought up no
    // state dialog.
    EXPECT_EQ(backend.Opened(), std::vector<int>{console_ids::kTemplate});
    // The link's own message for the failed request, then the lost link.
    EXPECT_EQ(backend.MessageTexts(),
              (std::vector<std::string>{link_text::kNotConnected, IndicatorPolling::kLinkLost}));
    // Only the failed request's own retries follow it: a failed first request ends the
    // cycle, its second is not sent on a line that just failed.
    const auto traffic = BankTraffic();
    // Guards the call to back(), which has no meaning on an empty list.
    ASSERT_FALSE(traffic.empty());
    // The retries repeat the silent request, so whichever request failed must also be the last one
    // on the line.
    EXPECT_EQ(traffic.back().first, GetParam().silentFrom);
    // Searched from the end, this finds the last request that starts at 500, the beginning of the
    // cycle that failed.
    const auto lost = std::find_if(traffic.rbegin(), traffic.rend(), [](const Seen& s) { return s.first == 500; });
    ASSERT_NE(lost, traffic.rend());
    // On a reverse iterator, one step back is the request sent next, and the first condition keeps
    // that step from leaving the list. If 500 went silent, its last retry ends the traffic and
    // nothing follows; if 542 did, a 542 comes straight after the last 500.
    const bool secondSent = lost != traffic.rbegin() && (lost - 1)->first == 542;
    EXPECT_EQ(secondSent, GetParam().silentFrom == 542) << ::testing::PrintToString(traffic);
}

INSTANTIATE_TEST_SUITE_P(Requests, ACycleOfTwoRequests,
                         ::testing::Values(LostRequestCase{{"FirstFails"}, 500}, LostRequestCase{{"SecondFails"}, 542}),
                         kCaseName);

// The double click on cell 1 asks for a route to unit 7. The bank answers the command register
// with an exception, so the route fails, and the console must neither open the sensor's console
// nor carry on as if the route were there.
TEST_F(IndicatorOnBank, AFailedRouteOpensNoSensorConsole) {
    Configure({5, 7, 25});
    bank.Misbehave(ind::kCommand, Misbehaviour::Exception);
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), script::DoubleClickControl(console_ids::Cell(1).frame),
                    script::Menu(console_ids::kExit)});
    CKalvioDlg(dialogs).RunModal();
    EXPECT_EQ(backend.Opened(), std::vector<int>{console_ids::kTemplate});
    const auto traffic = BankTraffic();
    // Function 16 writes registers: the id 7 goes out exactly once, so the attempt was made and
    // not repeated.
    EXPECT_EQ(std::count(traffic.begin(), traffic.end(), Seen{16, ind::kRouteId, 1, {7}}), 1);
    EXPECT_EQ(std::count(traffic.begin(), traffic.end(), Seen{16, ind::kRouteId, 1, {0}}), 0)
        << "no release of a route never made";
    // Function 3 reads registers: nothing is read through the route after the failure.
    EXPECT_EQ(std::count(traffic.begin(), traffic.end(), Seen{3, ind::kRouteReadSerial, 1, {}}), 0);
}

TEST_F(IndicatorOnBank, AConnectReplacesTheOldLinkClosingItFirst) {
    Configure({5, 25});
    // Kept just to compare addresses with the later link; it is not dereferenced.
    link::CConnect* first = nullptr;
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), script::Do([&](ui::Dialog& d) { first = Console(d).Link(); }),
                    script::Menu(console_ids::kStop), script::Menu(console_ids::kStart), script::Do([&](ui::Dialog& d) {
                        // The second start has to build a new link object rather than open the old
                        // one again.
                        EXPECT_NE(Console(d).Link(), first);
                        // The peer offers a single serial path, so the new link uses the same port
                        // as the old one did.
                        EXPECT_EQ(Console(d).Link()->IsOpen(), 1) << "the port was free for the new link";
                        EXPECT_TRUE(Console(d).Polling().Polling());
                    }),
                    script::Menu(console_ids::kExit)});
    CKalvioDlg(dialogs).RunModal();
    // A port still held or a failed request would leave a message here.
    EXPECT_TRUE(backend.MessageTexts().empty()) << ::testing::PrintToString(backend.MessageTexts());
}

// Whether each item of the console's menu is enabled.
std::map<int, bool> MenuStates(const ui::Dialog& d) {
    // Walks the menu itself rather than the command table, so an item that has no row in the table
    // is also seen.
    std::map<int, bool> enabled;
    for (const auto& popup : d.Menu().popups)
        for (const auto& item : popup.items)
            if (item.command != 0) enabled[item.command] = d.IsMenuItemEnabled(item.command);  // not a separator
    return enabled;
}

// The menu not connected (fresh or stopped) or connected.
std::map<int, bool> ExpectedMenu(bool connected) {
    // Lists the whole menu. The tests compare complete maps, so an item added to the menu fails
    // them until its line is added here. The entries given as plain true or false do not depend on
    // the link; the others follow it or its opposite.
    return {{console_ids::kStart, !connected},
            {console_ids::kStop, connected},
            {console_ids::kReadRegisters, true},
            {console_ids::kExit, true},
            {console_ids::kConfigure, connected},
            {kalvio::ids::survey::kOpenCommand, connected},
            {console_ids::kConnect, !connected},
            {kalvio::ids::line_scan::kOpenCommand, !connected},
            {console_ids::kComOptions, connected},
            {console_ids::kTcpOptions, connected},
            {console_ids::kLowerLineOptions, connected},
            {console_ids::kDefaults, connected},
            {kalvio::ids::unit_settings::kSaveCommand, connected},
            {kalvio::ids::unit_settings::kRestoreCommand, connected},
            {console_ids::kHelp, true},
            {console_ids::kAbout, true},
            {kalvio::ids::traffic_monitor::kOpenCommand, true},
            // Logging may be armed before any link: rows come with the polls.
            {kalvio::ids::readings_log::kStart, true},
            {kalvio::ids::readings_log::kStop, false},
            // The service record, the event log and the trends are read from their files, with or without a link.
            {kalvio::ids::service_journal::kOpenCommand, true},
            {kalvio::ids::event_log::kOpenCommand, true},
            {kalvio::ids::trends_window::kOpenCommand, true},
            {kalvio::ids::unit_tag::kOpenCommand, true},
            {kalvio::ids::unit_interval::kOpenCommand, true},
            {kalvio::ids::language_choice::kOpenCommand, true}};
}

TEST_F(IndicatorConsoleTest, AFreshConsoleShowsAnEmptyPanelAndOffersOnlyWhatNeedsNoLink) {
    std::map<int, bool> enabled;
    backend.OnOpen(console_ids::kTemplate, {script::Do([&](ui::Dialog& d) {
                                                // Taken before the later steps pick any menu item,
                                                // so it is the state of a console that has done
                                                // nothing yet.
                                                enabled = MenuStates(d);
                                                for (int cell = 0; cell < ind::kCellCount; ++cell) {
                                                    const auto ids = console_ids::Cell(cell);
                                                    // Cell 20 belongs to the new unit and shows its
                                                    // fixed address 25 even without a link; the other
                                                    // cells start at 0.
                                                    EXPECT_EQ(d.Text(ids.number), cell == 20 ? "25" : "0");
                                                    EXPECT_EQ(d.Text(ids.concentration), "0");
                                                    EXPECT_TRUE(d.IsVisible(ids.concentration));
                                                    // Compares the drawn pixels, so a lamp that is grey
                                                    // in the state but was never painted would fail.
                                                    EXPECT_EQ(d.ImageOf(ids.lamp).Pixels(),
                                                              panel_view::LampPicture(panel_view::kLampGrey).Pixels());
                                                }
                                                // The found address has its own control, which stays
                                                // hidden until a cycle reports a unit at the
                                                // new-unit address.
                                                EXPECT_FALSE(d.IsVisible(console_ids::kFoundAddress));
                                                EXPECT_EQ(d.SystemMenuItems().size(), 1u);
                                            }),
                                            script::Menu(console_ids::kReadRegisters), script::Menu(console_ids::kHelp),
                                            script::Menu(console_ids::kAbout), script::Menu(console_ids::kExit)});
    // Leaving by the Exit item gives a result of 0.
    EXPECT_EQ(CKalvioDlg(dialogs).RunModal(), 0);
    EXPECT_EQ(enabled, ExpectedMenu(false));
    // Register browser, Help and About are not in this table: their commands open nothing.
    EXPECT_EQ(backend.Opened(), std::vector<int>{console_ids::kTemplate});
    EXPECT_TRUE(backend.MessageTexts().empty());
}

// Takes the menu twice in one run, after the first records and after the stop. The stopped menu
// has to equal that of a fresh console, so nothing may stay enabled from the connection.
TEST_F(IndicatorOnBank, TheMenuFollowsConnectAndStop) {
    Configure({5, 25});
    std::map<int, bool> connected, stopped;
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), script::WaitUntil([](ui::Dialog& d) {
                        // A lamp that is no longer grey means a cycle has been shown, so the menu
                        // is read while polling and not while still connecting.
                        return Console(d).Polling().LampState(0) != panel_view::kLampGrey;
                    }),
                    script::Do([&](ui::Dialog& d) { connected = MenuStates(d); }), script::Menu(console_ids::kStop),
                    script::Do([&](ui::Dialog& d) { stopped = MenuStates(d); }), script::Menu(console_ids::kExit)});
    CKalvioDlg(dialogs).RunModal();
    EXPECT_EQ(connected, ExpectedMenu(true));
    EXPECT_EQ(stopped, ExpectedMenu(false));
    EXPECT_TRUE(backend.MessageTexts().empty()) << ::testing::PrintToString(backend.MessageTexts());
}

// The lamp of the new-unit cell: a unit found at the new-unit address is given its
// address dialog; with none found, the last entry's state is shown like any other.
struct NewUnitLampCase : NamedCase {
    // 0 stands for no unit found; another value is the address passed to the address dialog.
    std::uint16_t foundAddress;
    bool stateShown;
};

class TheNewUnitCellsLamp : public IndicatorOnBank, public ::testing::WithParamInterface<NewUnitLampCase> {};

// Fills the last entry with the same values in both cases and varies the found address alone, so
// that address decides which dialog the double click opens.
TEST_P(TheNewUnitCellsLamp, OpensTheAddressDialogForAFoundUnitElseTheLastEntrysState) {
    const auto c = GetParam();
    Configure({5, 7, 25});
    // Three entries are configured, so index 2 is the last one, and its record is shown in cell 20
    // rather than in cell 2.
    const int last = ind::RecordRegister(2);
    bank.Set(last + ind::kRecordFoundAddress, c.foundAddress);
    bank.Set(last + ind::kRecordThreshold1, 20);
    bank.Set(last + ind::kRecordThreshold2, 40);
    // Concentrations are in hundredths: 2500 is 25, shown as \"25.\". That is above threshold 1
    // (20) and below threshold 2 (40).
    bank.Set(last + ind::kRecordConcentration, 2500);
    // 18 is 16 + 2, so bits 1 and 4 are set.
    bank.Set(last + ind::kRecordStateWord, 18);
    std::vector<int> addressDialogs;
    // Stands in for the address dialog and notes the address it was given.
    dialogs.newUnitAddress = [&](const console::ConsoleSession&, int found, const std::function<int(int)>&) {
        addressDialogs.push_back(found);
    };
    std::vector<ui::Image> shown;
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), script::WaitUntil([](ui::Dialog& d) {
                        // Waits for the value itself, because the lamp has no record to act on
                        // before the first cycle has been shown.
                        return d.Text(console_ids::Cell(20).concentration) == "25.";
                    }),
                    script::DoubleClickControl(console_ids::Cell(20).lamp), script::Menu(console_ids::kExit)});
    // Scripted in both cases: if the state dialog opened although a unit was found, its lamps
    // would be collected and the check for an empty list would fail.
    backend.OnOpen(state_ids::kTemplate, {script::Do([&](ui::Dialog& d) {
                                              for (int i = 0; i < sensor::CStateError::kLampCount; ++i)
                                                  shown.push_back(d.ImageOf(state_ids::kLinkLostLamp + i));
                                          }),
                                          script::Click(ui::kIdOk)});
    CKalvioDlg(dialogs).RunModal();
    // The two outcomes exclude each other: either the state is shown and no address dialog opens,
    // or exactly one opens with the found address.
    EXPECT_EQ(addressDialogs, c.stateShown ? std::vector<int>{} : std::vector<int>{c.foundAddress});
    if (!c.stateShown) {
        EXPECT_TRUE(shown.empty());
        return;
    }
    // Nine lamps: the lost link, two thresholds and six state bits. Bit n is lamp 3 + n, so bits 1
    // and 4 are lamps 4 and 7, and lamp 1 is threshold 1. The assertion also protects the indexing
    // below.
    ASSERT_EQ(shown.size(), 9u);
    // Cuts the 20 by 20 corner out of the bitmap, the part a lamp shows, so the pixel lists have
    // equal size.
    const auto picture = [](int bitmap) { return resources::BitmapById(bitmap).CopyOut({0, 0, 20, 20}).Pixels(); };
    // Threshold 1 (20) exceeded; state bits 1 and 4.
    for (int i : {1, 4, 7}) EXPECT_EQ(shown[i].Pixels(), picture(kalvio::ids::kCrossBitmap)) << i;
    for (int i : {0, 2, 3, 5, 6, 8}) EXPECT_EQ(shown[i].Pixels(), picture(kalvio::ids::kTickBitmap)) << i;
}

INSTANTIATE_TEST_SUITE_P(FoundAddresses, TheNewUnitCellsLamp,
                         ::testing::Values(NewUnitLampCase{{"NoneFound"}, 0, true},
                                           NewUnitLampCase{{"Found31"}, 31, false}),
                         kCaseName);

// The scan asks before storing a unit the console cannot talk to; it must know the console's kind.
TEST_F(IndicatorOnBank, OpensTheLineScanForIndicatorUnits) {
    // Holds the kind passed with each request, so one entry proves both that the scan was opened
    // once and with which kind.
    std::vector<scan::UnitKind> asked;
    dialogs.shared.lineScan = [&](scan::UnitKind console) {
        asked.push_back(console);
        return false;
    };
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(kalvio::ids::line_scan::kOpenCommand), script::Menu(console_ids::kExit)});
    // The scan is chosen without a start, since its menu item is offered just while there is no
    // connection.
    CKalvioDlg(dialogs).RunModal();
    EXPECT_EQ(asked, std::vector<scan::UnitKind>{scan::UnitKind::Indicator});
}

// Replaces the dialogs with handlers that note their name and mode, then picks the menu items one
// after another. What counts is the order of the calls, the link they are given and the pause that
// follows new settings.
TEST_F(IndicatorOnBank, LendsItsLinkToTheDialogsOfItsMenuAndRestartsAfterNewSettings) {
    Configure({5, 25});
    std::vector<std::pair<std::string, int>> calls;
    // The link the register dialog was given, compared below with the console's own: the dialog
    // has to work on the same object, not on a second connection to the port.
    link::CConnect* lent = nullptr;
    auto& d = dialogs;
    d.shared.registerReader = [&](const console::ConsoleSession& session) {
        calls.push_back({"registers", session.Mode()});
        lent = session.Link();
    };
    // One handler serves two menu items and tells them apart by mode: 1 for the COM port options,
    // 2 for the lower line.
    d.shared.serialOptions = [&](const console::ConsoleSession&, int mode) {
        calls.push_back({"serial", mode});
        return 0;
    };
    d.ethernetOptions = [&](const console::ConsoleSession&) {
        calls.push_back({"ethernet", 0});
        return 0;
    };
    d.defaults = [&](const console::ConsoleSession&) {
        calls.push_back({"defaults", 0});
        return 0;
    };
    link::CConnect* link = nullptr;
    // Noted right after the start and before any settings dialog, so it is the link that is
    // current when the registers are opened.
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), script::Do([&](ui::Dialog& w) { link = Console(w).Link(); }),
                    script::Menu(console_ids::kReadRegisters), script::Menu(console_ids::kComOptions),
                    script::Menu(console_ids::kLowerLineOptions), script::Menu(console_ids::kTcpOptions),
                    script::Menu(console_ids::kDefaults), script::Menu(console_ids::kExit)});
    CKalvioDlg(dialogs).RunModal();
    EXPECT_EQ(lent, link);
    // In the order the items are picked, with 0 where the handler has no mode of its own to pass.
    const std::vector<std::pair<std::string, int>> expected = {
        {"registers", 0}, {"serial", 1}, {"serial", 2}, {"ethernet", 0}, {"defaults", 0}};
    EXPECT_EQ(calls, expected);
    long pauses = 0;
    // Waits are recorded per thread, and which thread slept does not matter here, so the 3000 ms
    // ones are added up over all of them.
    for (const auto& waits : sleeper.WaitsByThread()) pauses += std::count(waits.begin(), waits.end(), 3000);
    // Four settings dialogs ran and two pauses are expected, so the two serial ones must not cause
    // this wait.
    EXPECT_EQ(pauses, 2) << "after the TCP options and the defaults";
}

}  // namespace
}  // namespace kalvio::test
