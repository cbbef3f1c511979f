// "Тренды" in a native window: today's readings drawn with a lost hour, a double-click
// on the plot read, and the picture kept (KALVIO_SHOTS) as trends.png to be looked at.
#include <gtest/gtest.h>
#include <windows.h>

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
    const auto now = std::chrono::floor<std::chrono::minutes>(Clock::now());
    model::PollSnapshot reading;
    reading.threshold1 = 20;
    reading.threshold2 = 40;
    for (int minute = 24 * 60; minute >= 0; --minute) {
        if (minute > 60 && minute < 120) continue;
        const Clock::time_point time = now - std::chrono::minutes(minute);
        const auto file = folder / ("kalvio-sensor-" + csv::text::DayStamp(time) + ".csv");
        const bool fresh = !std::filesystem::exists(file);
        std::ofstream out(file, std::ios::binary | std::ios::app);
        if (fresh) out << csv::text::kByteOrderMark << readings::rows::SensorHeader();
        reading.concentration =
            30.f + 25.f * std::sin(2 * std::numbers::pi_v<float> * static_cast<float>(minute) / 360);
        out << readings::rows::SensorRow(time, reading);
    }
}

TEST(NativeTrends, ShowsTodayAndReadsADoubleClickOnThePlot) {
    resources::InstallResources();
    TempFolder scratch("trends");
    WriteLastDay(scratch.Path());
    win32ui::Win32Backend backend;
    trendview::CTrendsDlg dialog(scratch.Path());
    RunNative(dialog, [&](HWND window) {
        EXPECT_TRUE(WaitFor([&] { return dialog.Text(id::kStatus).rfind("Приборов: 1", 0) == 0; }))
            << dialog.Text(id::kStatus);
        const ui::Rect plot = dialog.ControlRect(id::kPlot);
        NativeUser(window).DoubleClickAt(plot.left + 2, plot.top + plot.Height() / 2);
        EXPECT_TRUE(WaitFor([&] { return dialog.Text(id::kCursor) != trendview::CTrendsDlg::kCursorHint; }));
        if (const char* folder = std::getenv("KALVIO_SHOTS"); folder && *folder) {
            std::filesystem::create_directories(folder);
            EXPECT_EQ(ui::SavePng(WindowShot(window), std::filesystem::path(folder) / "trends.png"), 0);
        }
        dialog.EndDialog(ui::kIdCancel);
    });
}

}  // namespace
}  // namespace kalvio::test
