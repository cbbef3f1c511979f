/*
 * Lets the user start and stop a readings log from two menu items and reports what goes wrong. A
 * start asks for a folder, remembers it and hands it to log_; polled lines then pass through to
 * log_. Whether logging is on is not stored here: the menu items are set from log_.Active() after
 * a start, a stop and a failed write.
 */
#include "readings/ConsoleLog.h"

#include <cstdlib>

#include "platform/FileErrorText.h"
#include "platform/MessageSink.h"
#include "platform/RegistryKey.h"
#include "platform/Trace.h"
#include "platform/WallClock.h"
#include "ui/Backend.h"
#include "csv/CsvText.h"
#include "language/Language.h"

namespace kalvio::readings {

namespace fs = std::filesystem;

// Long enough for any path a file chooser returns.
constexpr std::size_t kFolderBuffer = 4097;

std::string FileFailureMessage(const std::string& lead, const fs::path& file, int error) {
    return language::Tr(lead) + platform::FileErrorText(error) + ".\n" + file.string();
}

ConsoleLog::ConsoleLog(ui::DialogModel& window, Commands commands, std::string stem, std::string header,
                       std::chrono::milliseconds stopBound)
    : window_(window), commands_(commands), stem_(std::move(stem)), header_(std::move(header)), log_(stopBound) {}

void ConsoleLog::ShowMenuState() {
    const bool logging = log_.Active();
    window_.EnableMenuItem(commands_.start, !logging);
    window_.EnableMenuItem(commands_.stop, logging);
}

fs::path ConsoleLog::RememberedFolder() {
    // A stored but empty value counts as no folder. Without HOME as well, the working directory is
    // the last resort.
    if (auto folder = platform::RegistryKey(kSettingsKeyName).Read(kFolderValue, kFolderBuffer);
        folder && !folder->empty())
        return *folder;
    const char* home = std::getenv("HOME");
    return home ? fs::path(home) : fs::current_path();
}

namespace {

// Not remembering the folder costs the user a click next time, nothing more.
void Remember(const fs::path& folder) {
    const platform::RegistryKey key(ConsoleLog::kSettingsKeyName);
    if (!key.CreateParent()) {
        platform::Trace("readings folder not remembered: no settings folder");
        return;
    }
    if (const auto saved = key.Write(ConsoleLog::kFolderValue, folder.string()); !saved)
        platform::Trace("readings folder not remembered: " + platform::Describe(saved));
}

}  // namespace

void ConsoleLog::OnStart() {
    const auto folder =
        ui::CurrentBackend().ChoosePath({ui::PathRequest::Kind::Folder, kFolderCaption, RememberedFolder(), {}});
    if (!folder) return;
    Remember(*folder);
    // A failure to start comes back as `error` at once, while a later write failure arrives
    // through the callback on the writer's thread. The callback holds `this`, which works because
    // log_ is the last member and so is destroyed first.
    const int error = log_.Start(*folder, stem_, header_, csv::text::DayStamp(platform::WallNow()),
                                 [this](const fs::path& file, int failure) { OnWriteFailed(file, failure); });
    ShowMenuState();
    if (error) platform::ShowMessage(FileFailureMessage(kNotStarted, log_.FailedPath(), error));
}

void ConsoleLog::OnStop() {
    log_.Stop();
    ShowMenuState();
}

void ConsoleLog::Add(std::chrono::system_clock::time_point time, std::vector<std::string> lines) {
    // The day comes from the poll's own time, so lines queued just before midnight and written
    // after it still go to the day they were read.
    if (!lines.empty()) log_.Add(csv::text::DayStamp(time), std::move(lines));
}

void ConsoleLog::OnWriteFailed(const fs::path& file, int error) {
    // log_ has stopped accepting lines before it calls this, so the menu already offers a new
    // start while the message is shown.
    ShowMenuState();
    platform::ShowMessage(FileFailureMessage(kStopped, file, error));
}

}  // namespace kalvio::readings
