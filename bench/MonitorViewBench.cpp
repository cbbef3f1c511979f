// What the monitor's window spends on the window thread to show a refresh, in a real
// (offscreen) Qt window: the list filling up, and a full ring shifting by the frames of
// one refresh, as when a busy line overruns the 10 000 rows.
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "link/TrafficTap.h"
#include "monitor/TrafficMonitor.h"
#include "ui/qt/DialogWindow.h"
#include "resources/Resources.h"
#include "resources/ids/TrafficMonitorIds.h"

using namespace kalvio;
using Clock = std::chrono::steady_clock;

namespace {

void Pour(int frames) {
    const std::uint8_t request[8] = {1, 3, 1, 244, 0, 21, 0x84, 0x0E};
    for (int i = 0; i < frames; ++i)
        link::Traffic().Record(link::TrafficFrame::Direction::Sent, link::TrafficFrame::Transport::Rtu, request,
                               sizeof request);
}

double RefreshMs(ui::Dialog& dialog, qt::DialogWindow& window) {
    const auto start = Clock::now();
    dialog.DeliverTimer(ids::traffic_monitor::kRefreshTimer);
    window.Sync();
    QApplication::processEvents();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    resources::InstallResources();
    monitor::CTrafficMonitor dialog;
    qt::DialogWindow window(dialog, nullptr);
    dialog.DeliverInit();
    window.show();
    std::printf("traffic monitor window, one refresh on the window thread (offscreen Qt):\n");
    for (const int frames : {100, 1000, 9000}) {
        Pour(frames);
        std::printf("  %5d new frames into a list still filling: %.1f ms\n", frames, RefreshMs(dialog, window));
    }
    for (const int frames : {100, 1000}) {
        Pour(frames);
        std::printf("  %5d new frames into a full list of 10 000: %.1f ms\n", frames, RefreshMs(dialog, window));
    }
    return 0;
}
