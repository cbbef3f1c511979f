/*
 * Turns the input a backend delivers into calls of the dialog's handlers. Running and waiting are
 * passed to the current backend, which comes back through the Deliver methods. EndDialog does not
 * leave the run itself: it records the result and raises a flag.
 */
#include "platform/ui/Dialog.h"

#include "platform/ui/Backend.h"

namespace kalvio::ui {

Dialog::Dialog(const DialogTemplate& dialogTemplate)
    : DialogModel(dialogTemplate, CurrentBackend().UnitsFor(dialogTemplate)) {}

Dialog::~Dialog() = default;

int Dialog::RunModal() { return CurrentBackend().RunModal(*this); }

void Dialog::EndDialog(int result) {
    // The result is stored before the flag, so a thread that sees the dialog ended also reads its
    // result.
    result_.store(result);
    ended_.store(true);
    NoteEnded();
}

bool Dialog::WaitServing(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    return CurrentBackend().WaitServing(done, bound);
}

void Dialog::BeginRun() {
    // Clears what an earlier run left behind, so the same object can run again.
    ended_.store(false);
    result_.store(0);
    running_.store(true);
}

void Dialog::FinishRun() {
    for (const auto& [id, period] : Timers()) KillTimer(id);
    running_.store(false);
}

void Dialog::DeliverInit() {
    OnInitDialog();
    // OnInitDialog may already have ended the dialog; then nothing is painted.
    if (!Ended()) OnPaint();
}

void Dialog::DeliverClick(int id) {
    const ControlKind kind = KindOf(id);
    // The state changes before the command goes out, so the handler reads the new value: a box
    // that was unchecked already counts as checked in OnCommand.
    if (kind == ControlKind::Radio) CheckRadio(id);
    if (kind == ControlKind::Check) SetCheck(id, !IsChecked(id));
    DeliverCommand(id);
}

void Dialog::DeliverCommand(int id) {
    if (id == kIdOk)
        OnOK();
    else if (id == kIdCancel)
        OnCancel();
    else
        OnCommand(id);
}

// A focused push button that is enabled and visible takes Enter; otherwise the default button
// does. A template without a default button gets kIdOk as a command.
void Dialog::DeliverEnter() {
    const int focused = Focus();
    const ControlKind focusedKind = KindOf(focused);
    const bool pushButton = focusedKind == ControlKind::Button || focusedKind == ControlKind::DefaultButton;
    if (pushButton && IsEnabled(focused) && IsVisible(focused)) return DeliverClick(focused);
    const int defaultButton = DefaultButton();
    if (defaultButton == 0) return DeliverCommand(kIdOk);
    // A disabled default button swallows Enter, as on the platform.
    if (IsEnabled(defaultButton) && IsVisible(defaultButton)) DeliverClick(defaultButton);
}

void Dialog::DeliverEscape() { DeliverCommand(kIdCancel); }

void Dialog::DeliverClose() { OnClose(); }

void Dialog::DeliverTimer(int timerId) {
    // A tick that arrives after its timer was killed is dropped here.
    if (TimerActive(timerId)) OnTimer(timerId);
}

void Dialog::DeliverDoubleClick(int x, int y) { OnDoubleClick(x, y); }

void Dialog::DeliverScroll(int id, ScrollRequest request, int thumbPosition) { OnScroll(id, request, thumbPosition); }

void Dialog::DeliverPaint() { OnPaint(); }

}  // namespace kalvio::ui
