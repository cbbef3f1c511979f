// The indicator console against a unit played by the test: failures the simulator
// does not stage, the menu states and the dialogs the console lends its link to.
#include "IndicatorFixture.h"
#include "indicator/PanelView.h"
#include "link/LinkMessages.h"
#include "resources/ids/TrafficMonitorIds.h"

namespace kalvio::test {
namespace {

using indicator::CKalvioDlg;
using indicator::IndicatorPolling;
namespace script = ui::script;
namespace panel_view = indicator::panel_view;

// An indicator unit of `ids` (the last one 25) as a register bank on a serial line.
class IndicatorOnBank : public IndicatorConsoleTest {
protected:
    void Configure(const std::vector<int>& ids) {
        bank.Set(ind::kEntryCountRegister, static_cast<std::uint16_t>(ids.size()));
        for (std::size_t i = 0; i < ids.size(); ++i)
            bank.Set(ind::EntryRegister(static_cast<int>(i)), static_cast<std::uint16_t>(ids[i]));
        UseSerialLink(peer.Path());
    }
    std::vector<Seen> BankTraffic() { return test::Traffic(peer); }

    RegisterBank bank;
    ScriptedRtuPeer peer{bank.AsResponder()};
};

// Eleven entries are read in two requests, 42 registers from 500 and 35 from 542.
class TwoRequestCycle : public IndicatorOnBank, public ::testing::WithParamInterface<int> {};

TEST_P(TwoRequestCycle, FailsWhenEitherFailsAndSendsNothingAfterTheFailedOne) {
    const int failing = GetParam();
    std::vector<int> ids;
    for (int id = 1; id <= 10; ++id) ids.push_back(id);
    ids.push_back(25);
    Configure(ids);
    bank.Set(ind::RecordRegister(0) + ind::kRecordThreshold1, 20);
    bank.Misbehave(failing, Misbehaviour::Silent);
    bool ended = false;
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart),
                    script::WaitUntil([](ui::Dialog& d) { return !Console(d).Polling().Polling(); }),
                    script::Do([&](ui::Dialog& d) {
                        ended = true;
                        // Whatever was read is not shown: the panel is cleared.
                        EXPECT_EQ(d.Text(console_ids::Cell(0).threshold1), "0");
                        EXPECT_EQ(Console(d).Polling().LampState(0), panel_view::kLampGrey);
                        // Lost: the link stays open and the menu connected.
                        EXPECT_EQ(Console(d).Link()->IsOpen(), 1);
                        EXPECT_TRUE(d.IsMenuItemEnabled(console_ids::kStop));
                    }),
                    script::Menu(console_ids::kExit)});
    CKalvioDlg().RunModal();
    EXPECT_TRUE(ended);
    // The link's own message for the failed request, then the lost link.
    EXPECT_EQ(backend.MessageTexts(), (std::vector<std::string>{link_text::kNotConnected, IndicatorPolling::kLinkLost}));
    const auto traffic = BankTraffic();
    const auto failed = std::find_if(traffic.begin(), traffic.end(), [&](const Seen& s) { return s.first == failing; });
    ASSERT_NE(failed, traffic.end());
    for (auto s = failed; s != traffic.end(); ++s) EXPECT_EQ(s->first, failing) << "only its own retries follow it";
}

INSTANTIATE_TEST_SUITE_P(Requests, TwoRequestCycle, ::testing::Values(500, 542),
                         [](const auto& info) { return info.param == 500 ? std::string("First") : std::string("Second"); });

TEST_F(IndicatorOnBank, AFailedRouteOpensNoSensorConsole) {
    Configure({5, 7, 25});
    bank.Misbehave(ind::kCommand, Misbehaviour::Exception);
    backend.OnOpen(console_ids::kTemplate, {script::Menu(console_ids::kStart),
                                            script::DoubleClickControl(console_ids::Cell(1).frame),
                                            script::Menu(console_ids::kExit)});
    CKalvioDlg().RunModal();
    EXPECT_EQ(backend.Opened(), std::vector<int>{console_ids::kTemplate});
    const auto traffic = BankTraffic();
    EXPECT_EQ(std::count(traffic.begin(), traffic.end(), Seen{16, ind::kRouteId, 1, {7}}), 1);
    EXPECT_EQ(std::count(traffic.begin(), traffic.end(), Seen{16, ind::kRouteId, 1, {0}}), 0)
        << "no release of a route never made";
    EXPECT_EQ(std::count(traffic.begin(), traffic.end(), Seen{3, ind::kRouteReadSerial, 1, {}}), 0);
}

TEST_F(IndicatorOnBank, AConnectReplacesTheOldLinkClosingItFirst) {
    Configure({5, 25});
    link::CConnect* first = nullptr;
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), script::Do([&](ui::Dialog& d) { first = Console(d).Link(); }),
                    script::Menu(console_ids::kStop), script::Menu(console_ids::kStart), script::Do([&](ui::Dialog& d) {
                        EXPECT_NE(Console(d).Link(), first);
                        EXPECT_EQ(Console(d).Link()->IsOpen(), 1) << "the port was free for the new link";
                        EXPECT_TRUE(Console(d).Polling().Polling());
                    }),
                    script::Menu(console_ids::kExit)});
    CKalvioDlg().RunModal();
    EXPECT_TRUE(backend.MessageTexts().empty()) << ::testing::PrintToString(backend.MessageTexts());
}

TEST_F(IndicatorConsoleTest, AFreshConsoleShowsAnEmptyPanelAndOffersOnlyWhatNeedsNoLink) {
    std::map<int, bool> enabled;
    backend.OnOpen(console_ids::kTemplate, {script::Do([&](ui::Dialog& d) {
                                                for (const auto& popup : d.Menu().popups)
                                                    for (const auto& item : popup.items)
                                                        enabled[item.command] = d.IsMenuItemEnabled(item.command);
                                                for (int cell = 0; cell < ind::kCellCount; ++cell) {
                                                    const auto ids = console_ids::Cell(cell);
                                                    EXPECT_EQ(d.Text(ids.number), cell == 20 ? "25" : "0");
                                                    EXPECT_EQ(d.Text(ids.concentration), "0");
                                                    EXPECT_TRUE(d.IsVisible(ids.concentration));
                                                    EXPECT_EQ(d.ImageOf(ids.lamp).Pixels(),
                                                              panel_view::LampPicture(panel_view::kLampGrey).Pixels());
                                                }
                                                EXPECT_FALSE(d.IsVisible(console_ids::kFoundAddress));
                                                EXPECT_EQ(d.SystemMenuItems().size(), 1u);
                                            }),
                                            script::Menu(console_ids::kReadRegisters), script::Menu(console_ids::kHelp),
                                            script::Menu(console_ids::kAbout), script::Menu(console_ids::kExit)});
    EXPECT_EQ(CKalvioDlg().RunModal(), 0);
    const std::map<int, bool> expected = {
        {console_ids::kStart, true},         {console_ids::kStop, false},        {console_ids::kReadRegisters, true},
        {console_ids::kExit, true},          {console_ids::kConfigure, false},   {console_ids::kConnect, true},
        {console_ids::kComOptions, false},   {console_ids::kTcpOptions, false},  {console_ids::kLowerLineOptions, false},
        {console_ids::kDefaults, false},     {console_ids::kHelp, true},         {console_ids::kAbout, true},
        {kalvio::ids::traffic_monitor::kOpenCommand, true},
        // Logging may be armed before any link: rows come with the polls.
        {console_ids::kStartReadingsLog, true}, {console_ids::kStopReadingsLog, false}};
    EXPECT_EQ(enabled, expected);
    EXPECT_EQ(notAvailable, 3) << "register browser, Help and About are not in this table";
}

TEST_F(IndicatorOnBank, LendsItsLinkToTheDialogsOfItsMenuAndRestartsAfterNewSettings) {
    Configure({5, 25});
    std::vector<std::pair<std::string, int>> calls;
    link::CConnect* lent = nullptr;
    auto& d = indicator::Dialogs();
    d.registerReader = [&](link::CConnect* l, int mode) { calls.push_back({"registers", mode}); lent = l; };
    d.serialOptions = [&](link::CConnect*, int mode) { calls.push_back({"serial", mode}); return 0; };
    d.ethernetOptions = [&](link::CConnect*) { calls.push_back({"ethernet", 0}); return 0; };
    d.defaults = [&](link::CConnect*) { calls.push_back({"defaults", 0}); return 0; };
    link::CConnect* link = nullptr;
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), script::Do([&](ui::Dialog& w) { link = Console(w).Link(); }),
                    script::Menu(console_ids::kReadRegisters), script::Menu(console_ids::kComOptions),
                    script::Menu(console_ids::kLowerLineOptions), script::Menu(console_ids::kTcpOptions),
                    script::Menu(console_ids::kDefaults), script::Menu(console_ids::kExit)});
    CKalvioDlg().RunModal();
    EXPECT_EQ(lent, link);
    const std::vector<std::pair<std::string, int>> expected = {
        {"registers", 0}, {"serial", 1}, {"serial", 2}, {"ethernet", 0}, {"defaults", 0}};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(notAvailable, 0);
    long pauses = 0;
    for (const auto& waits : sleeper.WaitsByThread())
        pauses += std::count(waits.begin(), waits.end(), 3000);
    EXPECT_EQ(pauses, 2) << "after the TCP options and the defaults";
}

}  // namespace
}  // namespace kalvio::test
