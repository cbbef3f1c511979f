#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "platform/MessageSink.h"
#include "ui/DialogUnits.h"
#include "ui/Template.h"

namespace kalvio::ui {

class Dialog;

// A wait's bound where only its condition ends it (a year: far from any overflow).
inline constexpr std::chrono::milliseconds kNoBound = std::chrono::hours(24 * 365);

// What the user is asked to pick: a folder, the name of a file to write, or a file to read.
struct PathRequest {
    enum class Kind { Folder, SaveFile, OpenFile };
    Kind kind = Kind::Folder;
    std::string caption;
    std::filesystem::path start;  // the folder (or file) offered first
    std::string filter;           // SaveFile, OpenFile: e.g. "PNG (*.png)"
    friend bool operator==(const PathRequest&, const PathRequest&) = default;
};

// What shows dialogs: the Qt renderer on Linux, the native renderer on Windows, the
// scripted backend in tests. Chosen once at start-up.
//
// The contract of a renderer. The rules (what a greyed item, a close box, Enter, Escape
// and a held key do, which commands an InputHold refuses) are the dialog's; the order a
// change set is applied in, the timers' bookkeeping, the focus of a greyed control and
// the dropping of a control's own notifications are RendererWindow's. A renderer holds
// only native code.
//
// It must provide:
// - a Backend: UnitsFor (the base units of the template's font, so the model's pixel
//   rectangles are the window's), RunModal (BeginRun, a window derived from
//   RendererWindow, DeliverInit, its own loop until the dialog has ended, FinishRun;
//   runs nest, each window owned by the one under it), PumpOnce (one turn of the window
//   thread's queue, the user's input included), ChoosePath;
// - the message sink (platform::MessageSink): a modal box with the application title
//   over the innermost window; asked on another thread, it blocks only that thread, and
//   the covered window gets RendererWindow::Repaint once the box has closed;
// - a BackendInstallation as its last member;
// - for each window, the native steps RendererWindow lists (add a control, set one,
//   size, placement, caption, icon, menu, start and stop a timer, focus, close), and
//   ScheduleSync, which never waits for the window thread;
// - every kind of control of ControlKind, and the user's input handed to the window's
//   input calls (Typed, Picked, Focused for what the user did to a control; Clicked,
//   MenuChosen, Enter, Escape, CloseAsked, TimerFired, DoubleClicked, Scrolled), never
//   to the model's SetText, SetSelection or SetFocus, which are the dialog's requests.
//
// It may provide:
// - PDF (WritesPdf, WritePdf); without it a report stays HTML;
// - the system menu's extra items in the window's own menu, or elsewhere where the
//   desktop does not let a program extend it;
// - a native IP-address control, else a field that takes only a dotted address;
// - its own scaling for the screen's resolution, as long as the model's pixels stay
//   the window's client pixels.
// Each renderer's header opens with what it offers of these.
class Backend {
public:
    virtual ~Backend() = default;
    // The base units of a template's font.
    virtual BaseUnits UnitsFor(const DialogTemplate& dialogTemplate) = 0;
    // Runs `dialog` modally on the calling thread: BeginRun, DeliverInit, input until the
    // dialog has ended, FinishRun; returns its result.
    virtual int RunModal(Dialog& dialog) = 0;
    // See Dialog::WaitServing: serves other threads' hand-overs and the user's input
    // alike, PumpOnce after PumpOnce, until `done` holds (true) or `bound` has run out;
    // what refuses the dialogs' commands meanwhile is the caller's InputHold.
    bool WaitServing(const std::function<bool()>& done, std::chrono::milliseconds bound);
    // From the window thread: the path the user picked, none when cancelled.
    virtual std::optional<std::filesystem::path> ChoosePath(const PathRequest& request) = 0;
    // Whether WritePdf writes: only a renderer that lays documents out offers PDF; where
    // none does, a report stays HTML, which any browser prints.
    virtual bool WritesPdf() const { return false; }
    // From the window thread: `html` laid out on printed pages and written to `file` as
    // PDF. 0, else errno.
    virtual int WritePdf(const std::string& /*html*/, const std::filesystem::path& /*file*/) {
        return static_cast<int>(std::errc::not_supported);
    }

protected:
    // From the window thread: serves what is pending (one hand-over, one event or more),
    // or waits up to `upTo` for something to serve. False when nothing can be served
    // any more (the program is quitting).
    virtual bool PumpOnce(std::chrono::milliseconds upTo) = 0;
};

// Makes a backend and its message sink the installed ones while it lives, and puts the
// previous ones back after. A backend's last member: installed once the rest of it is
// made, uninstalled before any of it goes.
class BackendInstallation {
public:
    BackendInstallation(Backend* backend, platform::MessageSink* sink, bool install = true);
    ~BackendInstallation();
    BackendInstallation(const BackendInstallation&) = delete;
    BackendInstallation& operator=(const BackendInstallation&) = delete;

private:
    const bool installed_;
    Backend* previousBackend_ = nullptr;
    platform::MessageSink* previousSink_ = nullptr;
};

// The installed backend; the scripted backend with no scripts when none is installed.
Backend& CurrentBackend();
// Installs `backend` (nullptr restores the default); returns the previous one.
Backend* InstallBackend(Backend* backend);

}  // namespace kalvio::ui
