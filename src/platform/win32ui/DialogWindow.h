#pragma once
#include <windows.h>

#include <atomic>
#include <map>
#include <vector>

#include "platform/ui/Dialog.h"

namespace kalvio::win32ui {

// The native window of one running dialog, kept in step with the model both ways:
// input goes to the dialog's handlers on this thread, the model's changes come back
// through Sync, posted to this window's own queue when they are made on another thread.
class DialogWindow {
public:
    explicit DialogWindow(ui::Dialog& dialog);
    ~DialogWindow();
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    // Makes the window from the model's template and initialises the dialog; false, with
    // the system's error in `error`, when Windows could not make it.
    bool Create(HWND owner, DWORD& error);
    // Shows the window with its owner disabled and serves the thread's queue until the
    // dialog has ended.
    void Run();
    // One message of the thread's queue taken from the queue, handed on as the dialog's
    // own loop does (Enter and Escape to the model, then the dialog manager's keys).
    void Dispatch(MSG& message);
    HWND Handle() const { return hwnd_; }
    ui::Dialog& Model() { return dialog_; }
    // Asks the dialog window `window` for the model's repaint, from any thread: a message
    // box over it has closed.
    static void PostRepaint(HWND window);

private:
    static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Init();
    bool KeyToModel(const MSG& message);
    void OnCommand(HWND from, int code);
    void OnMenuCommand(int command);
    void OnNotify(const NMHDR& header);
    // A sourced list view asks for the text of a cell it paints.
    void FillCell(std::size_t index, const NMHDR& header);
    void OnScroll(HWND from, int request);
    void AfterInput() { Sync(); }

    void Sync();
    void AddControl(std::size_t index);
    void ApplyControl(std::size_t index);
    void ApplyClientSize();
    void KeepOnWorkArea();
    void ApplyPlacement();
    void ApplyIcon();
    void ApplyMenuState();
    void ApplyTimers();
    void ApplyFocus();
    void ReportGeometry();
    // The model's focus follows the window's, so Enter picks the button the user is on.
    void NoteFocus();
    int IndexOf(HWND control) const;  // -1 for a window not among the controls
    HWND ControlById(int id) const;

    ui::Dialog& dialog_;
    HWND hwnd_ = nullptr;
    HWND owner_ = nullptr;
    HMENU menu_ = nullptr;                           // the window's, destroyed with it
    HICON bigIcon_ = nullptr, smallIcon_ = nullptr;  // ours, given to the window
    std::vector<HWND> controls_;                     // by control index, template order
    std::vector<int> ids_;
    std::vector<ui::ControlState> shown_;  // what each control was last set to
    std::map<int, int> timers_;            // id to period, as set on the window
    std::atomic<bool> syncPosted_{false};
    // The control greyed while it had the focus, and where the focus was left then.
    struct Greyed {
        HWND control = nullptr;
        HWND focusLeft = nullptr;
    } greyed_;
    bool applying_ = false;  // the window's own notifications while it copies the model
    bool done_ = false;
};

}  // namespace kalvio::win32ui
