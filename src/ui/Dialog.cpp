/*
 * Turns the input a backend delivers into calls of the dialog's virtual handlers, and leaves the
 * modal loop itself to the current backend. Clicks, menu choices and Escape all end in
 * DeliverCommand, which picks OnOK, OnCancel or OnCommand; CommandRefused drops them while a hold
 * covers this run. BeginRun and FinishRun bracket a run, and the atomics they reset are what
 * EndDialog sets from another thread.
 */
#include "ui/Dialog.h"

#include <string>

#include "platform/Trace.h"
#include "ui/Backend.h"
#include "ui/InputHold.h"

namespace kalvio::ui {

Dialog::Dialog(const DialogTemplate& dialogTemplate)
    : DialogModel(dialogTemplate, CurrentBackend().UnitsFor(dialogTemplate)) {}

Dialog::~Dialog() = default;

int Dialog::RunModal() { return CurrentBackend().RunModal(*this); }

void Dialog::EndDialog(int result) {
    // The result goes in before the flag, so a thread that sees Ended() also reads the matching
    // result. The renderer is woken last and finds both set.
    result_.store(result);
    ended_.store(true);
    NoteEnded();
}

bool Dialog::WaitServing(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    const InputHold hold;
    return CurrentBackend().WaitServing(done, bound);
}

void Dialog::BeginRun() {
    // Clearing the last run's flag and result lets the same object run again.
    ended_.store(false);
    result_.store(0);
    run_.store(NumberNextRun());
    running_.store(true);
}

void Dialog::FinishRun() {
    // Timers() returns a copy, so KillTimer may erase from the map during the loop.
    for (const auto& [id, period] : Timers()) KillTimer(id);
    running_.store(false);
}

void Dialog::DeliverInit() {
    OnInitDialog();
    // OnInitDialog may already have called EndDialog; such a dialog is not painted.
    if (!Ended()) OnPaint();
}

bool Dialog::CommandRefused(const char* what) const {
    if (!CommandsHeld(run_.load())) return false;
    platform::Trace("dialog " + std::to_string(TemplateId()) + ": " + what + " refused while the window waits");
    return true;
}

void Dialog::DeliverClick(int id) {
    // Tested before the state changes, so a refused click leaves the check mark as it was. The new
    // state is then set before the command, so the handler reads it.
    if (CommandRefused("click")) return;
    const ControlKind kind = KindOf(id);
    if (kind == ControlKind::Radio) CheckRadio(id);
    if (kind == ControlKind::Check) SetCheck(id, !IsChecked(id));
    DeliverCommand(id);
}

void Dialog::DeliverCommand(int id) {
    if (CommandRefused("command")) return;
    if (id == kIdOk)
        OnOK();
    else if (id == kIdCancel)
        OnCancel();
    else
        OnCommand(id);
}

bool Dialog::CanChooseMenuItem(int command) const {
    if (IsMenuItemEnabled(command)) return true;
    // System menu items have no entry in the enabled map, so they are looked up by themselves.
    for (const MenuItem& item : SystemMenuItems())
        if (item.command == command) return true;
    return false;
}

void Dialog::DeliverMenu(int command) {
    if (CanChooseMenuItem(command)) DeliverCommand(command);
}

void Dialog::DeliverEnter(bool repeat) {
    if (repeat || CommandRefused("Enter")) return;
    const int focused = Focus();
    const ControlKind focusedKind = KindOf(focused);
    const bool pushButton = focusedKind == ControlKind::Button || focusedKind == ControlKind::DefaultButton;
    // A focused button that is disabled or hidden falls through to the default button.
    if (pushButton && IsEnabled(focused) && IsVisible(focused)) return DeliverClick(focused);
    const int defaultButton = DefaultButton();
    if (defaultButton == 0) return DeliverCommand(kIdOk);
    // A disabled default button swallows Enter, as on the platform.
    if (IsEnabled(defaultButton) && IsVisible(defaultButton)) DeliverClick(defaultButton);
}

void Dialog::DeliverEscape(bool repeat) {
    if (!repeat) DeliverCommand(kIdCancel);
}

bool Dialog::HasCloseBox() const { return (Template().flags & kSystemMenu) != 0; }

void Dialog::DeliverClose() {
    // An ended dialog keeps the result it ended with.
    if (HasCloseBox() && !Ended() && !CommandRefused("close box")) OnClose();
}

void Dialog::DeliverTimer(int timerId) {
    // A tick that arrives after its timer was killed is dropped.
    if (TimerActive(timerId)) OnTimer(timerId);
}

void Dialog::DeliverDoubleClick(int x, int y) {
    if (!CommandRefused("double-click")) OnDoubleClick(x, y);
}

void Dialog::DeliverScroll(int id, ScrollRequest request, int thumbPosition) { OnScroll(id, request, thumbPosition); }

void Dialog::DeliverPaint() { OnPaint(); }

}  // namespace kalvio::ui
