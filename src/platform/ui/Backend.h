#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "platform/ui/DialogUnits.h"
#include "platform/ui/Template.h"

namespace kalvio::ui {

class Dialog;

// A wait's bound where only its condition ends it (a year: far from any overflow).
inline constexpr std::chrono::milliseconds kNoBound = std::chrono::hours(24 * 365);

// What the user is asked to pick: a folder, or the name of a file to write.
struct PathRequest {
    enum class Kind { Folder, SaveFile };
    Kind kind = Kind::Folder;
    std::string caption;
    std::filesystem::path start;  // the folder (or file) offered first
    std::string filter;           // SaveFile: e.g. "PNG (*.png)"
    friend bool operator==(const PathRequest&, const PathRequest&) = default;
};

// What shows dialogs: the Qt renderer in the application, the scripted backend in tests.
// Chosen once at start-up.
class Backend {
public:
    virtual ~Backend() = default;
    // The base units of a template's font.
    virtual BaseUnits UnitsFor(const DialogTemplate& dialogTemplate) = 0;
    // Runs `dialog` modally on the calling thread: BeginRun, DeliverInit, input until the
    // dialog has ended, FinishRun; returns its result.
    virtual int RunModal(Dialog& dialog) = 0;
    // See Dialog::WaitServing: serves other threads' hand-overs and the user's input
    // alike; what refuses the dialogs' commands meanwhile is the caller's InputHold.
    virtual bool WaitServing(const std::function<bool()>& done, std::chrono::milliseconds bound) = 0;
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
};

// The installed backend; the scripted backend with no scripts when none is installed.
Backend& CurrentBackend();
// Installs `backend` (nullptr restores the default); returns the previous one.
Backend* InstallBackend(Backend* backend);

}  // namespace kalvio::ui
