// "Тренды" in a native window: today's readings drawn with a lost hour, a double-click
// on the plot read, units picked from the drop-down to be drawn together, and the
// pictures kept (KALVIO_SHOTS) as trends.png and trends-chosen.png to be looked at.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "NativeRun.h"
#include "NativeUser.h"
#include "TempFolder.h"
#include "WindowShot.h"
#include "csv/CsvText.h"
#include "ui/PngFile.h"
#include "ui/win32/Win32Backend.h"
#include "readings/ReadingRows.h"
#include "resources/Resources.h"
#include "resources/ids/TrendsIds.h"
#include "trendview/TrendsDlg.h"

namespace kalvio::test {
namespace {

namespace id = ids::trends_window;
using Clock = std::chrono::system_clock;

// The last day of a sensor unit, a reading a minute swinging across both thresholds,
// nothing between two and one hours ago; each row in the file of its own day.
void WriteLastDay(const std::filesystem::path& folder) {
    // Whole minutes, read once, so all rows step evenly back from one moment.
    const auto now = std::chrono::floor<std::chrono::minutes>(Clock::now());
    model::PollSnapshot reading;
    reading.threshold1 = 20;
    reading.threshold2 = 40;
    // Counts down, so the oldest row is written first and each file stays in time order.
    for (int minute = 24 * 60; minute >= 0; --minute) {
        // Minutes 61 to 119 are skipped while 120 and 60 are kept: 59 of the 1441 readings are
        // missing, which makes the lost hour.
        if (minute > 60 && minute < 120) continue;
        const Clock::time_point time = now - std::chrono::minutes(minute);
        const auto file = folder / ("kalvio-sensor-" + csv::text::DayStamp(time) + ".csv");
        // Asked before the stream opens: opening in append mode creates the file, and the header
        // would then never be written.
        const bool fresh = !std::filesystem::exists(file);
        // Closed at the end of each pass, so the next pass finds the file and adds only its row.
        std::ofstream out(file, std::ios::binary | std::ios::app);
        if (fresh) out << csv::text::kByteOrderMark << readings::rows::SensorHeader();
        // Swings between 5 and 55 every 360 minutes: 270 minutes ago the sine is -1 and gives 5,
        // 450 minutes ago it is 1 and gives 55.
        reading.concentration =
            30.f + 25.f * std::sin(2 * std::numbers::pi_v<float> * static_cast<float>(minute) / 360);
        out << readings::rows::SensorRow(time, reading);
    }
}

// Runs the dialog over a scratch folder holding one unit's files. The checks in the lambda are
// EXPECT, not ASSERT: a fatal one would return from the lambda before EndDialog is called.
TEST(NativeTrends, ShowsTodayAndReadsADoubleClickOnThePlot) {
    resources::InstallResources();
    TempFolder scratch("trends");
    WriteLastDay(scratch.Path());
    win32ui::Win32Backend backend;
    trendview::CTrendsDlg dialog(scratch.Path());
    RunNative(dialog, [&](HWND window) {
        // A prefix match: whatever the status says after the count is left free.
        EXPECT_TRUE(WaitFor([&] { return dialog.Text(id::kStatus).rfind("Приборов: 1", 0) == 0; }))
            << dialog.Text(id::kStatus);
        const ui::Rect plot = dialog.ControlRect(id::kPlot);
        // Two pixels in from the left edge and halfway down, to land inside the control.
        NativeUser(window).DoubleClickAt(plot.left + 2, plot.top + plot.Height() / 2);
        // What replaces the hint is not checked, only that the double-click changed it.
        EXPECT_TRUE(WaitFor([&] { return dialog.Text(id::kCursor) != trendview::CTrendsDlg::kCursorHint; }));
        if (const char* folder = std::getenv("KALVIO_SHOTS"); folder && *folder) {
            std::filesystem::create_directories(folder);
            EXPECT_EQ(ui::SavePng(WindowShot(window), std::filesystem::path(folder) / "trends.png"), 0);
        }
        dialog.EndDialog(ui::kIdCancel);
    });
}

// Two more units with a reading a minute over the last hour.
void WriteTwoMoreUnits(const std::filesystem::path& folder) {
    const auto now = std::chrono::floor<std::chrono::minutes>(Clock::now());
    model::PollSnapshot reading;
    reading.threshold1 = 20;
    reading.threshold2 = 40;
    for (const char* stem : {"kalvio-sensor-7", "kalvio-sensor-9"})
        for (int minute = 60; minute >= 0; --minute) {
            const Clock::time_point time = now - std::chrono::minutes(minute);
            const auto file = folder / (std::string(stem) + "-" + csv::text::DayStamp(time) + ".csv");
            const bool fresh = !std::filesystem::exists(file);
            std::ofstream out(file, std::ios::binary | std::ios::app);
            if (fresh) out << csv::text::kByteOrderMark << readings::rows::SensorHeader();
            // Falls from 60 an hour ago to 0 now, through both thresholds; the two units get the
            // same values.
            reading.concentration = static_cast<float>(minute);
            out << readings::rows::SensorRow(time, reading);
        }
}

// With nothing picked the status counts the three units in the folder; after two are added it
// counts those two.
TEST(NativeTrends, AUserPicksTwoOfThreeUnitsToDrawTogether) {
    resources::InstallResources();
    TempFolder scratch("trends-chosen");
    WriteLastDay(scratch.Path());
    WriteTwoMoreUnits(scratch.Path());
    win32ui::Win32Backend backend;
    trendview::CTrendsDlg dialog(scratch.Path());
    RunNative(dialog, [&](HWND window) {
        EXPECT_TRUE(WaitFor([&] { return dialog.Text(id::kStatus).rfind("Приборов: 3", 0) == 0; }))
            << dialog.Text(id::kStatus);
        const NativeUser user(window);
        EXPECT_FALSE(IsWindowEnabled(user.Control(id::kRemove)));
        // Picked against alphabetical order, so the legend below shows that the first unit added
        // takes black and the second blue.
        for (const char* unit : {"kalvio-sensor-9", "kalvio-sensor"}) {
            EXPECT_TRUE(user.Pick(id::kUnit, unit)) << unit;
            user.Click(id::kAdd);
        }
        EXPECT_TRUE(WaitFor([&] { return dialog.Text(id::kStatus).rfind("Приборов: 2", 0) == 0; }))
            << dialog.Text(id::kStatus);
        EXPECT_EQ(dialog.Text(id::kLegend), "чёрный - kalvio-sensor-9; синий - kalvio-sensor");
        EXPECT_EQ(ListView_GetItemCount(user.Control(id::kChosen)), 2);
        EXPECT_TRUE(IsWindowEnabled(user.Control(id::kRemove)));
        if (const char* folder = std::getenv("KALVIO_SHOTS"); folder && *folder) {
            std::filesystem::create_directories(folder);
            EXPECT_EQ(ui::SavePng(WindowShot(window), std::filesystem::path(folder) / "trends-chosen.png"), 0);
        }
        dialog.EndDialog(ui::kIdCancel);
    });
}

}  // namespace
}  // namespace kalvio::test
