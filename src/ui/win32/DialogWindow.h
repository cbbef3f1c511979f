#pragma once
#include <windows.h>

#include <atomic>
#include <vector>

#include "ui/RendererWindow.h"

namespace kalvio::win32ui {

// The native window of one running dialog. The shared window applies the model's
// changes and takes the user's input; this class holds only the Windows steps. A change
// made on another thread posts one sync to this window's own queue.
class DialogWindow : public ui::RendererWindow {
public:
    explicit DialogWindow(ui::Dialog& dialog);
    ~DialogWindow() override;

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
    // Asks the dialog window `window` for the model's repaint, from any thread: a message
    // box over it has closed.
    static void PostRepaint(HWND window);

private:
    static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Init();
    bool KeyToModel(const MSG& message);
    void OnCommand(HWND from, int code);
    void OnNotify(const NMHDR& header);
    // A sourced list view asks for the text of a cell it paints.
    void FillCell(std::size_t index, const NMHDR& header);
    void OnScroll(HWND from, int request);

    void AddControl(std::size_t index, const ui::ControlState& state) override;
    void ApplyControl(std::size_t index, const ui::ControlState& state, const ui::ControlState* shown) override;
    void ApplyClientSize(ui::Rect client) override;
    void ApplyPlacement(ui::Point screen) override;
    void ApplyCaption(const std::string& caption) override;
    void ApplyIcon(const ui::Image& icon) override;
    void ApplyMenu() override;
    void StartTimer(int timerId, int periodMs) override;
    void StopTimer(int timerId) override;
    void FocusControl(std::size_t index) override;
    bool HoldsFocus(std::size_t index) const override;
    void ParkFocus() override;
    bool FocusParked() const override;
    void Close(int result) override;
    void ScheduleSync() override;

    void KeepOnWorkArea();
    void ReportGeometry();
    // The model's focus follows the window's, so Enter picks the button the user is on.
    void NoteFocus();
    int IndexOf(HWND control) const;  // -1 for a window not among the controls

    HWND hwnd_ = nullptr;
    HWND owner_ = nullptr;
    HMENU menu_ = nullptr;                           // the window's, destroyed with it
    HICON bigIcon_ = nullptr, smallIcon_ = nullptr;  // ours, given to the window
    std::vector<HWND> controls_;                     // by control index, template order
    std::vector<int> ids_;
    std::atomic<bool> syncPosted_{false};
    bool done_ = false;
};

}  // namespace kalvio::win32ui
