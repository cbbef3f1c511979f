// The indicator console on a line whose USB adapter is pulled and put back.
#include "IndicatorFixture.h"
#include "PulledAdapter.h"
#include "console/PollWatch.h"
#include "link/LinkMessages.h"

namespace kalvio::test {
namespace {

namespace script = ui::script;

class IndicatorPulledAdapter : public IndicatorConsoleTest, public ::testing::WithParamInterface<WatchCase> {
protected:
    IndicatorPulledAdapter() : port(AdapterPort("ttyUSB1")) {
        unit = sim::Simulator::Indicator({5, 7});
        std::string error;
        EXPECT_FALSE(unit->StartPty(port, 0, &error).empty()) << error;
        UseSerialLink(port);
        WriteSettings({{"WatchMode", GetParam().watch ? "1" : "0"}});
    }
    std::string port;
};

TEST_P(IndicatorPulledAdapter, PortClosesAtOnceAndPollingResumesWhenItReturns) {
    ASSERT_EQ(unit->Control("unit 5 concentration 13.57").rfind("ok", 0), 0u);
    const bool watch = GetParam().watch;
    const auto cell0 = console_ids::Cell(0);
    std::string device;
    backend.OnOpen(
        console_ids::kTemplate,
        {script::Menu(console_ids::kStart), WaitForText(cell0.concentration, "13.57"), script::Do([&](ui::Dialog&) {
             device = unit->PtyPath();
             unit->PullAdapter();
         }),
         script::WaitUntil([](ui::Dialog& d) {
             return d.Text(console_ids::kLinkLine).find("Опрос возобновится") != std::string::npos;
         }),
         script::Do([&](ui::Dialog& d) {
             EXPECT_FALSE(ProcessHolds(device));
             EXPECT_NE(d.Text(console_ids::kLinkLine).find(link::link_text::PortMissing(port)), std::string::npos);
             // Watch mode keeps the last values, greyed; without it the panel is cleared.
             EXPECT_EQ(d.Text(cell0.concentration), watch ? "13.57" : "0");
             EXPECT_EQ(d.IsEnabled(cell0.concentration), !watch);
             ASSERT_EQ(unit->Control("unit 5 concentration 7.5").rfind("ok", 0), 0u);
             std::string error;
             EXPECT_TRUE(unit->PutBackAdapter(&error)) << error;
         }),
         // No click: polling resumes by itself when the port is back.
         WaitForText(cell0.concentration, "7.5"),
         script::Do([&](ui::Dialog& d) { EXPECT_TRUE(d.IsEnabled(cell0.concentration)); }),
         script::Menu(console_ids::kExit)});
    indicator::CKalvioDlg().RunModal();
    // The port named once without watch mode (not "connection lost" on top), nothing with it.
    EXPECT_EQ(backend.MessageTexts(),
              watch ? std::vector<std::string>{} : std::vector<std::string>{link::link_text::PortMissing(port)});
}

TEST_P(IndicatorPulledAdapter, StartWithTheAdapterOutGivesOneMessageAndNoPolling) {
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForText(console_ids::Cell(0).number, "5"),
                    script::Menu(console_ids::kStop), script::Do([&](ui::Dialog&) { unit->PullAdapter(); }),
                    script::Menu(console_ids::kStart),
                    script::Do([](ui::Dialog& d) { EXPECT_FALSE(Console(d).Polling().Polling()); }),
                    script::Menu(console_ids::kExit)});
    indicator::CKalvioDlg().RunModal();
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{link::link_text::PortMissing(port)});
}

// Escape ends a watch only when the user says so; without watch mode nothing asks.
TEST_P(IndicatorPulledAdapter, EscapeAsksBeforeItEndsAWatch) {
    const bool watch = GetParam().watch;
    if (watch) backend.AnswerNext(platform::MessageAnswer::Cancel);
    std::vector<ui::Step> steps = {script::Menu(console_ids::kStart), WaitForText(console_ids::Cell(0).number, "5"),
                                   script::Escape()};
    if (watch) {
        steps.push_back(script::Do([](ui::Dialog& d) { EXPECT_TRUE(Console(d).Polling().Polling()); }));
        steps.push_back(script::Escape());
    }
    backend.OnOpen(console_ids::kTemplate, std::move(steps));
    EXPECT_EQ(indicator::CKalvioDlg().RunModal(), ui::kIdCancel);
    EXPECT_EQ(backend.MessageTexts().size(), watch ? 2u : 0u);
}

// A unit that stops answering: without watch mode the console tells and stops as it
// always did; with it, polling goes on with the values greyed, and they come back live.
// Either way the line under the panel says what to try.
TEST_P(IndicatorPulledAdapter, SilentUnitStopsPollingOnlyWithoutWatchMode) {
    const bool watch = GetParam().watch;
    const auto cell0 = console_ids::Cell(0);
    std::vector<ui::Step> steps = {
        script::Menu(console_ids::kStart), WaitForText(cell0.number, "5"),
        script::Do([&](ui::Dialog&) { ASSERT_EQ(unit->Control("fault silent").rfind("ok", 0), 0u); }),
        script::WaitUntil([](ui::Dialog& d) {
            return d.Text(console_ids::kLinkLine).find(console::PollWatch::kSilentHint) != std::string::npos;
        }),
        script::Do([&](ui::Dialog& d) {
            EXPECT_EQ(d.IsEnabled(cell0.number), !watch);
            ASSERT_EQ(unit->Control("fault none"), "ok");
        })};
    if (watch)
        steps.push_back(script::WaitUntil([](ui::Dialog& d) {
            return d.Text(console_ids::kLinkLine).find("последний сбой") != std::string::npos &&
                   d.IsEnabled(console_ids::Cell(0).number);
        }));
    else
        steps.push_back(script::WaitUntil([](ui::Dialog& d) { return !Console(d).Polling().Polling(); }));
    steps.push_back(script::Menu(console_ids::kExit));
    backend.OnOpen(console_ids::kTemplate, std::move(steps));
    indicator::CKalvioDlg().RunModal();
    const std::vector<std::string> told = {link::link_text::kNotConnected, indicator::IndicatorPolling::kLinkLost};
    EXPECT_EQ(backend.MessageTexts(), watch ? std::vector<std::string>{} : told);
}

INSTANTIATE_TEST_SUITE_P(Lines, IndicatorPulledAdapter, ::testing::ValuesIn(kWatchCases), kCaseName);

}  // namespace
}  // namespace kalvio::test
