#pragma once
#include <atomic>
#include <functional>
#include <vector>

#include "ui/Dialog.h"
#include "ui/Worker.h"

namespace kalvio::ui {

// A dialog's exchanges with a unit, run on a worker while the window stays with the user:
// a slow or dead line costs the window nothing. The dialog's buttons are greyed for the
// run and come back when it is over. The run may show the link's messages and end the
// dialog itself; it ends the dialog last, after its last exchange.
//
//   traffic_.Start([this, words] { EndDialog(Apply(words) ? 1 : 0); });
//
// Declare it as the dialog's last member: it goes first, joining a run that may still
// touch the dialog.
class OffWindowTraffic {
public:
    OffWindowTraffic(Dialog& dialog, std::vector<int> buttons);

    // Greys the buttons and starts `traffic`. Does nothing while a run goes on (a click
    // that came through anyway) and returns false then.
    bool Start(std::function<void()> traffic);
    bool Running() const { return running_.load(); }
    // Ends the dialog with `result`, but only once a run going on has finished (its
    // messages are served meanwhile): a sequence is never cut off between its steps, so
    // the unit is never left with a block written and not applied. A result the run gave
    // the dialog itself stands. A run stuck past the worker's bound keeps the dialog open
    // (the user has been told).
    void Close(int result);

private:
    void EnableButtons(bool enabled);

    Dialog& dialog_;
    const std::vector<int> buttons_;
    std::atomic<bool> running_{false};
    Worker worker_;
};

}  // namespace kalvio::ui
