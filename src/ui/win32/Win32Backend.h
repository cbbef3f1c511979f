#pragma once
// The native renderer (Windows), as the contract in ui/Backend.h asks. It offers:
// - no PDF: a report stays HTML, which any browser prints;
// - the system menu's extra items in the window's own system menu, after a separator;
// - the native IP-address control, read and set as dotted text; it keeps only what it
//   can show, and the model reads back what it shows;
// - resolution: the manifest asks for per-monitor DPI awareness; dialog units follow the
//   font, bitmaps grow by whole pixels with the resolution.
#include <atomic>
#include <vector>

#include "platform/MessageSink.h"
#include "ui/Backend.h"

namespace kalvio::win32ui {

class DialogWindow;

// Shows the dialog model in native Windows dialogs.
//
// A template becomes an in-memory extended dialog template (DialogBlob): the template's
// font and size, its dialog units as they are, one item per control with the system's
// class for its kind (Button, Edit, Static, ComboBox, ScrollBar, SysListView32,
// msctls_progress32, SysIPAddress32). So Windows lays the dialog out itself from the
// font, exactly as it would from a resource, and UnitsFor measures the font the same
// way, so the model's pixel rectangles are the window's.
//
// RunModal creates the dialog modeless and runs its own loop with the owner disabled:
// Escape and Enter are taken before the dialog manager sees them, the rest goes through
// IsDialogMessage (Tab, arrows, mnemonics). The dialog procedure hands control
// notifications, menu commands (WM_COMMAND without a control), the model's window-menu
// items (WM_SYSCOMMAND), WM_TIMER, WM_CLOSE and double-clicks on the client area to the
// shared window's input calls. The model's menu becomes the window's menu bar, attached
// once the dialog exists and the window grown by it, so the client area stays the
// template's. Pictures, lamp frames and the graph are owner-drawn statics painted from
// the model's images; statics let the mouse through, so a double-click on a lamp reaches
// the dialog.
//
// A change made on another thread posts one sync message to the window (never sent,
// so the worker never waits for the window thread); the window applies it when its
// queue gets there. PumpOnce hands one message of the thread's queue, the user's input
// included, to the innermost dialog as its own loop does.
//
// A message box is shown by MessageBoxW on the asking thread: on the window thread
// owned by the innermost dialog; on any other thread without an owner, on top, so it
// blocks only that thread while the window stays responsive (its dialogs' commands held
// meanwhile, ui::InputHold, as a box with an owner holds them).
class Win32Backend : public ui::Backend, private platform::MessageSink {
public:
    Win32Backend();
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    ui::BaseUnits UnitsFor(const ui::DialogTemplate& dialogTemplate) override;
    int RunModal(ui::Dialog& dialog) override;
    std::optional<std::filesystem::path> ChoosePath(const ui::PathRequest& request) override;

    // The innermost running dialog's window handle (an HWND), or null; from any thread.
    void* TopWindow() const { return top_.load(); }

private:
    bool PumpOnce(std::chrono::milliseconds upTo) override;
    platform::MessageAnswer Show(const std::string& text, platform::MessageButtons buttons,
                                 platform::MessageKind kind) override;

    const unsigned long windowThread_;    // the thread that made the backend, which runs the dialogs
    std::vector<DialogWindow*> windows_;  // window thread only
    std::atomic<void*> top_{nullptr};
    const ui::BackendInstallation installation_{this, this};
};

}  // namespace kalvio::win32ui
