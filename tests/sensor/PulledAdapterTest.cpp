// The sensor console on a line whose USB adapter is pulled and put back.
#include "ConsoleFixture.h"
#include "LinkSettings.h"
#include "PulledAdapter.h"
#include "SimTraffic.h"
#include "console/PollWatch.h"
#include "link/LinkMessages.h"
#include "resources/ids/SensorConsoleIds.h"
#include "sensor/Dekta.h"
#include "sensor/DektaDisplay.h"
#include "sim/Simulator.h"

namespace kalvio::test {
namespace {

using sim::Simulator;
namespace script = ui::script;
namespace console_ids = kalvio::ids::sensor_console;

class SensorPulledAdapter : public ConsoleTest, public ::testing::WithParamInterface<WatchCase> {
protected:
    SensorPulledAdapter() : unit(Simulator::Sensor(1)), port(AdapterPort()) {
        std::string error;
        EXPECT_FALSE(unit->StartPty(port, 0, &error).empty()) << error;
        UseSerialLink(port);
        WriteSettings({{"WatchMode", GetParam().watch ? "1" : "0"}});
    }
    static ui::Step WaitForText(int id, std::string text) {
        return script::WaitUntil([id, text](ui::Dialog& d) { return d.Text(id) == text; });
    }
    static bool ValuesEnabled(ui::Dialog& d, bool enabled) {
        for (const auto& field : sensor::dekta_display::PortClosedFields())
            if (d.IsEnabled(field.id) != enabled) return false;
        return true;
    }

    std::unique_ptr<Simulator> unit;
    std::string port;
};

TEST_P(SensorPulledAdapter, PortClosesAtOnceAndPollingResumesWhenItReturns) {
    ASSERT_EQ(unit->Control("concentration 12.5"), "ok");
    const bool watch = GetParam().watch;
    std::string device;
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForText(console_ids::kConcentrationField, "12.5"),
                    script::Do([&](ui::Dialog&) {
                        device = unit->PtyPath();
                        unit->PullAdapter();
                    }),
                    script::WaitUntil([watch](ui::Dialog& d) {
                        return watch ? d.Text(console_ids::kLinkLine).find("Опрос возобновится") != std::string::npos
                                     : d.Text(console_ids::kStateLine) == sensor::dekta_display::kPortClosed;
                    }),
                    script::Do([&](ui::Dialog& d) {
                        // The dead descriptor is let go of at once, so the system can reuse the name.
                        EXPECT_FALSE(ProcessHolds(device));
                        const std::string line = d.Text(console_ids::kLinkLine);
                        EXPECT_NE(line.find(link::link_text::PortMissing(port)), std::string::npos) << line;
                        // Watch mode keeps the last values, greyed; without it the port shows closed.
                        EXPECT_TRUE(ValuesEnabled(d, !watch));
                        if (watch) {
                            EXPECT_EQ(d.Text(console_ids::kConcentrationField), "12.5");
                        }
                        ASSERT_EQ(unit->Control("concentration 7.5"), "ok");
                        std::string error;
                        EXPECT_TRUE(unit->PutBackAdapter(&error)) << error;
                    }),
                    // No click: polling resumes by itself when the port is back.
                    // The values come first, the link line with them.
                    script::WaitUntil([](ui::Dialog& d) {
                        return d.Text(console_ids::kConcentrationField) == "7.5" &&
                               d.Text(console_ids::kLinkLine).find("устарели") == std::string::npos;
                    }),
                    script::Do([&](ui::Dialog& d) {
                        EXPECT_TRUE(ValuesEnabled(d, true));
                        EXPECT_EQ(d.Text(console_ids::kLinkLine).find("устарели"), std::string::npos);
                    }),
                    script::Menu(console_ids::kExit)});
    sensor::CDektaDlg().RunModal();
    // One plain message naming the port without watch mode, none with it.
    EXPECT_EQ(backend.MessageTexts(),
              watch ? std::vector<std::string>{} : std::vector<std::string>{link::link_text::PortMissing(port)});
}

TEST_P(SensorPulledAdapter, StartWithTheAdapterOutGivesOneMessageAndNoWorker) {
    std::size_t before = 0;
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForText(console_ids::kConcentrationField, "0."),
                    script::Menu(console_ids::kStop), script::Do([&](ui::Dialog&) {
                        unit->PullAdapter();
                        before = Received(*unit).size();
                    }),
                    script::Menu(console_ids::kStart), script::Do([&](ui::Dialog& d) {
                        EXPECT_FALSE(static_cast<sensor::CDektaDlg&>(d).Polling().WorkerActive());
                        // Running, as after any start, so that "Остановить" resets it.
                        EXPECT_TRUE(d.IsMenuItemEnabled(console_ids::kStop));
                    }),
                    script::Menu(console_ids::kExit)});
    sensor::CDektaDlg().RunModal();
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{link::link_text::PortMissing(port)});
    EXPECT_EQ(Received(*unit).size(), before);
}

// Enter and Escape end a watch only when the user says so; the close box and "Выход"
// need no question, and without watch mode nothing asks.
TEST_P(SensorPulledAdapter, EnterAndEscapeAskBeforeTheyEndAWatch) {
    const bool watch = GetParam().watch;
    // Enter and the first Escape are answered "Отмена", the second Escape "ОК".
    if (watch)
        for (int i = 0; i < 2; ++i) backend.AnswerNext(platform::MessageAnswer::Cancel);
    std::vector<ui::Step> steps = {script::Menu(console_ids::kStart),
                                   WaitForText(console_ids::kConcentrationField, "0."), script::Enter()};
    if (watch) {
        steps.push_back(script::Do([](ui::Dialog& d) { EXPECT_TRUE(d.IsMenuItemEnabled(console_ids::kStop)); }));
        steps.push_back(script::Escape());
        steps.push_back(script::Do([](ui::Dialog& d) { EXPECT_TRUE(d.IsMenuItemEnabled(console_ids::kStop)); }));
        steps.push_back(script::Escape());
    }
    backend.OnOpen(console_ids::kTemplate, std::move(steps));
    const int result = sensor::CDektaDlg().RunModal();
    EXPECT_EQ(result, watch ? ui::kIdCancel : ui::kIdOk);
    EXPECT_EQ(backend.MessageTexts().size(), watch ? 3u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Lines, SensorPulledAdapter, ::testing::ValuesIn(kWatchCases), kCaseName);

}  // namespace
}  // namespace kalvio::test
