#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Dialog.h"

namespace kalvio::ui {

// The window of one running dialog, whatever draws it: the one place that applies the
// model's changes to a window, in one order, and hands the user's input to the dialog.
// A renderer derives its window from it, implements the native steps below and calls
// the input calls from its native events; see Backend.h for the whole contract.
//
// Order of a change set (Sync): controls made at run time (made, then set), the client
// size, the placement, each changed control, caption, icon, menu, timers, focus, the end.
class RendererWindow {
public:
    explicit RendererWindow(Dialog& dialog) : dialog_(dialog) {}
    virtual ~RendererWindow() { Detach(); }
    RendererWindow(const RendererWindow&) = delete;
    RendererWindow& operator=(const RendererWindow&) = delete;

    Dialog& Model() { return dialog_; }
    // Applies every pending change of the model now; window thread.
    void Sync();
    // The window shows again after a message box covered it: the dialog's repaint.
    void Repaint();

    // ---- what the user did, from the native window's events; each shows its effect
    // at once. What a control says while the window copies the model into it is the
    // model's own change coming back, never the user's: dropped. ----
    void Typed(int id, std::string_view text);
    void Picked(int id, int index);
    // The control the keyboard focus is in now; told on every move, and as often
    // besides as the renderer likes.
    void Focused(int id);
    // A push button, radio button or check box: afterwards it shows the model's state,
    // changed or not (a platform's own toggle of the mark is undone).
    void Clicked(int id);
    void MenuChosen(int command);  // the menu bar's and the system menu's items
    void Enter(bool repeat);
    void Escape(bool repeat);
    void CloseAsked();
    void TimerFired(int timerId);
    void DoubleClicked(int x, int y);
    // The bar then stays where the handler put it, even where the model did not change.
    void Scrolled(int id, ScrollRequest request, int thumbPosition);

protected:
    // Once the native window stands with the first `made` controls (those its template
    // made natively): listens to the model and shows the whole of it.
    void Attach(std::size_t made);
    // Stops listening; first thing in the renderer's destructor, as the listener calls it.
    void Detach();
    // What the control at `index` was last set to.
    const ControlState& Shown(std::size_t index) const { return shown_[index]; }

    // ---- native steps (window thread) ----
    // A control made at run time, after all the others; set by ApplyControl next.
    virtual void AddControl(std::size_t index, const ControlState& state) = 0;
    // Brings the control in line with `state`; `shown` is what it was last set to, null
    // for a control just made.
    virtual void ApplyControl(std::size_t index, const ControlState& state, const ControlState* shown) = 0;
    virtual void ApplyClientSize(Rect client) = 0;
    // Moves the window's top-left corner there and raises it, when it stands elsewhere.
    virtual void ApplyPlacement(Point screen) = 0;
    virtual void ApplyCaption(const std::string& caption) = 0;
    virtual void ApplyIcon(const Image& icon) = 0;  // never empty
    // The menu's greying and the system menu's extra items, as the model has them.
    virtual void ApplyMenu() = 0;
    // Starts timer `timerId`, or restarts it with a new period.
    virtual void StartTimer(int timerId, int periodMs) = 0;
    virtual void StopTimer(int timerId) = 0;
    // Puts the keyboard focus into an enabled, shown control.
    virtual void FocusControl(std::size_t index) = 0;
    virtual bool HoldsFocus(std::size_t index) const = 0;
    // Where the focus of a control about to be greyed waits, so that the platform does
    // not hand it on to another control by itself; and whether it still waits there.
    virtual void ParkFocus() = 0;
    virtual bool FocusParked() const = 0;
    // The dialog has ended: the native run ends with `result`.
    virtual void Close(int result) = 0;
    // From any thread, never blocking: a Sync on the window thread soon.
    virtual void ScheduleSync() = 0;

private:
    void ApplyOne(std::size_t index);
    void ApplyTimers();
    void ApplyFocus();
    // Sets the control as the model has it, changed or not, then applies the rest.
    void Reshow(int id);
    int IndexOf(int id) const;  // -1 for none
    // Whether input now is the user's: not while the model is being copied in.
    bool FromUser() const { return attached_ && !applying_; }

    Dialog& dialog_;
    std::vector<ControlState> shown_;  // by control index
    std::map<int, int> timers_;        // id to period, as started
    int greyed_ = kStaticId;           // the control greyed while it had the focus
    int nativeFocus_ = kStaticId;      // the control the window last said has the focus
    bool attached_ = false;
    bool applying_ = false;
};

}  // namespace kalvio::ui
