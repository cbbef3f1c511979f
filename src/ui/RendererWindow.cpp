#include "ui/RendererWindow.h"

namespace kalvio::ui {

void RendererWindow::Attach(std::size_t made) {
    // Listening first: a change made while the model is copied in is not missed.
    dialog_.SetChangeListener([this] { ScheduleSync(); });
    dialog_.TakeChanges();
    applying_ = true;
    // All known before any is set: a control's notifications while it is set ask for them.
    for (std::size_t index = 0; index < made; ++index) shown_.push_back(dialog_.ControlAt(index));
    for (std::size_t index = 0; index < made; ++index) ApplyControl(index, shown_[index], nullptr);
    attached_ = true;
    ApplyCaption(dialog_.Caption());
    if (const Image icon = dialog_.Icon(); !icon.Empty()) ApplyIcon(icon);
    ApplyMenu();
    ApplyTimers();
    ApplyFocus();
    applying_ = false;
    // Controls made at run time before the window stood.
    Sync();
}

void RendererWindow::Detach() {
    dialog_.SetChangeListener(nullptr);
    attached_ = false;
}

void RendererWindow::Sync() {
    if (!attached_ || applying_) return;
    const DialogModel::Changes changes = dialog_.TakeChanges();
    applying_ = true;
    for (std::size_t index = shown_.size(); index < dialog_.ControlCount(); ++index) {
        shown_.push_back(dialog_.ControlAt(index));
        AddControl(index, shown_.back());
        ApplyControl(index, shown_[index], nullptr);
    }
    if (changes.resized) ApplyClientSize(dialog_.ClientRect());
    if (changes.moved) ApplyPlacement(dialog_.WindowPosition());
    for (std::size_t index : changes.controls)
        if (index < shown_.size()) ApplyOne(index);
    if (changes.caption) ApplyCaption(dialog_.Caption());
    if (const Image icon = dialog_.Icon(); changes.icon && !icon.Empty()) ApplyIcon(icon);
    if (changes.menu) ApplyMenu();
    if (changes.timers) ApplyTimers();
    if (changes.focus) ApplyFocus();
    applying_ = false;
    if (dialog_.Ended()) Close(dialog_.Result());
}

void RendererWindow::ApplyOne(std::size_t index) {
    const ControlState state = dialog_.ControlAt(index);
    // A control greyed while it has the focus (a button during an exchange) gets it back
    // when it is enabled again, unless it has been put elsewhere meanwhile; the platform
    // must not hand it to a control the user did not choose in the meantime.
    if (!state.enabled && HoldsFocus(index)) {
        ParkFocus();
        greyed_ = state.id;
    }
    ApplyControl(index, state, &shown_[index]);
    shown_[index] = state;
    if (state.enabled && greyed_ == state.id) {
        greyed_ = kStaticId;
        if (state.visible && FocusParked()) FocusControl(index);
    }
}

void RendererWindow::ApplyTimers() {
    const std::map<int, int> wanted = dialog_.Timers();
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        StopTimer(it->first);
        it = timers_.erase(it);
    }
    for (const auto& [id, period] : wanted) {
        auto it = timers_.find(id);
        if (it != timers_.end() && it->second == period) continue;
        StartTimer(id, period);
        timers_[id] = period;
    }
}

void RendererWindow::ApplyFocus() {
    const int index = IndexOf(dialog_.Focus());
    if (index < 0) return;
    const ControlState& shown = shown_[static_cast<std::size_t>(index)];
    if (shown.enabled && shown.visible && !HoldsFocus(static_cast<std::size_t>(index)))
        FocusControl(static_cast<std::size_t>(index));
}

void RendererWindow::Reshow(int id) {
    if (const int index = IndexOf(id); index >= 0) {
        applying_ = true;
        ApplyOne(static_cast<std::size_t>(index));
        applying_ = false;
    }
    Sync();
}

int RendererWindow::IndexOf(int id) const {
    if (id == kStaticId) return -1;
    for (std::size_t i = 0; i < shown_.size(); ++i)
        if (shown_[i].id == id) return static_cast<int>(i);
    return -1;
}

void RendererWindow::Repaint() {
    if (!FromUser() || dialog_.Ended()) return;
    dialog_.DeliverPaint();
    Sync();
}

void RendererWindow::Typed(int id, std::string_view text) {
    if (!FromUser()) return;
    dialog_.UserTyped(id, text);
    Sync();
}

void RendererWindow::Picked(int id, int index) {
    if (!FromUser()) return;
    dialog_.UserPicked(id, index);
    Sync();
}

void RendererWindow::Focused(int id) {
    // Only a move is news: a renderer may tell the same focus again and again, and a
    // focus a dialog asked for on another thread, not yet applied, must stand meanwhile.
    if (id == nativeFocus_) return;
    nativeFocus_ = id;
    if (FromUser()) dialog_.UserFocused(id);
}

void RendererWindow::Clicked(int id) {
    if (!FromUser()) return;
    dialog_.DeliverClick(id);
    Reshow(id);
}

void RendererWindow::MenuChosen(int command) {
    if (!FromUser()) return;
    dialog_.DeliverMenu(command);
    Sync();
}

void RendererWindow::Enter(bool repeat) {
    if (!FromUser()) return;
    dialog_.DeliverEnter(repeat);
    Sync();
}

void RendererWindow::Escape(bool repeat) {
    if (!FromUser()) return;
    dialog_.DeliverEscape(repeat);
    Sync();
}

void RendererWindow::CloseAsked() {
    if (!FromUser()) return;
    dialog_.DeliverClose();
    Sync();
}

void RendererWindow::TimerFired(int timerId) {
    if (!FromUser()) return;
    dialog_.DeliverTimer(timerId);
    Sync();
}

void RendererWindow::DoubleClicked(int x, int y) {
    if (!FromUser()) return;
    dialog_.DeliverDoubleClick(x, y);
    Sync();
}

void RendererWindow::Scrolled(int id, ScrollRequest request, int thumbPosition) {
    if (!FromUser()) return;
    dialog_.DeliverScroll(id, request, thumbPosition);
    Reshow(id);
}

}  // namespace kalvio::ui
