#pragma once
// What the keyboard does in every dialog, the same on each renderer: the dialogs whose
// Tab order is walked, the stops a walk meets, and small dialogs that grey their
// buttons for a run. Each renderer's real-window test drives them with its own
// user (tests/realwindow on Qt, tests/win32ui under Wine).
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Dialog.h"
#include "ui/OffWindowTraffic.h"

namespace kalvio::test::keyboard {

struct WalkCase {
    std::string name;
    std::function<std::unique_ptr<ui::Dialog>()> make;
};

// Every template as it comes, and the dialogs that make controls at run time as they
// make them (the 20 rows of the ID dialog).
std::vector<WalkCase> WalkCases();

// Where Tab stops, in the dialog's order of controls: shown and enabled fields, lists and
// buttons; a group of radio buttons is one stop, at its first.
std::vector<int> TabStops(const ui::DialogModel& dialog);
// The ids focused along a walk as TabStops counts them: a radio button stands for its
// group's first, and a stop repeated in a row counts once.
std::vector<int> AsStops(const ui::DialogModel& dialog, const std::vector<int>& walk);
// A walk round from the first stop as TabStops counts it: every stop in order, then the
// first again.
std::vector<int> Round(const std::vector<int>& stops);

// Fills each field the user types into with a text of its own, so a walk can see
// whether a field the focus comes to shows it selected.
void FillFields(ui::DialogModel& dialog);
// Whether the dialog's control `id` is a field the user types into.
bool IsTypingField(const ui::DialogModel& dialog, int id);

// A dialog whose button runs an exchange off the window, greying its buttons until the
// test lets the run finish.
class GreyingDialog : public ui::Dialog {
public:
    static const int kField, kRunButton, kOtherButton;
    GreyingDialog();
    ~GreyingDialog() override { Finish(); }
    void Finish() { release_.store(true); }
    bool Greyed() const { return traffic_.Running() && !IsEnabled(kRunButton); }
    bool RunDone() const { return !traffic_.Running() && IsEnabled(kRunButton); }

protected:
    void OnCommand(int id) override;

private:
    std::atomic<bool> release_{false};
    ui::OffWindowTraffic traffic_;
};

}  // namespace kalvio::test::keyboard
