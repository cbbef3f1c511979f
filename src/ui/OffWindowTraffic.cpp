/*
 * Runs one piece of dialog traffic at a time on a worker. The running_ flag is the gate: Start
 * takes it, and the finished run or a failed start gives it back.
 */
#include "ui/OffWindowTraffic.h"

#include <utility>

namespace kalvio::ui {

OffWindowTraffic::OffWindowTraffic(Dialog& dialog, std::vector<int> buttons)
    : dialog_(dialog), buttons_(std::move(buttons)) {}

void OffWindowTraffic::EnableButtons(bool enabled) {
    for (const int id : buttons_) dialog_.Enable(id, enabled);
}

bool OffWindowTraffic::Start(std::function<void()> traffic) {
    if (running_.exchange(true)) return false;
    // Greyed before the worker starts; otherwise a very short run could enable the buttons first
    // and they would stay grey.
    EnableButtons(false);
    const bool started = worker_.Start([this, traffic = std::move(traffic)](const std::atomic<bool>&) {
        traffic();
        // Cleared first: a click on a button back in service must start a run.
        running_.store(false);
        EnableButtons(true);
    });
    if (!started) {
        running_.store(false);
        EnableButtons(true);
    }
    return started;
}

void OffWindowTraffic::Close(int result) {
    if (!worker_.Await()) return;
    if (!dialog_.Ended()) dialog_.EndDialog(result);
}

}  // namespace kalvio::ui
