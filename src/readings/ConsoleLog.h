#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/DialogModel.h"
#include "readings/ReadingsLog.h"

namespace kalvio::readings {

// A console's readings log as the user drives it: the start and stop items of its
// menu, the folder the user picks (remembered for next time), and one plain message
// when writing fails, after which logging has stopped.
class ConsoleLog {
public:
    struct Commands {
        int start = 0;
        int stop = 0;
    };

    // Kept apart from the connection values, which a key of their own must not disturb.
    static constexpr const char* kSettingsKeyName = "Software\\Morvel\\Kalvio\\Readings";
    static constexpr const char* kFolderValue = "Folder";
    static constexpr const char* kFolderCaption = "Папка для записи показаний";
    static constexpr const char* kNotStarted = "Запись показаний не начата: ";
    static constexpr const char* kStopped = "Запись показаний в файл остановлена: ";

    ConsoleLog(ui::DialogModel& window, Commands commands, std::string stem, std::string header,
               std::chrono::milliseconds stopBound = ui::Worker::kDefaultBound);

    // The files' name before the day; takes effect at the next start.
    void SetStem(std::string stem) { stem_ = std::move(stem); }
    // Start while not logging, stop while logging.
    void ShowMenuState();
    // From the window thread: asks for the folder, remembers it and starts.
    void OnStart();
    void OnStop();
    // The console is closing: what is queued is written first. False when the writer is stuck.
    bool Stop() { return log_.Stop(); }

    bool Active() const { return log_.Active(); }
    // From the polling thread: the lines of one poll, stamped `time`.
    void Add(std::chrono::system_clock::time_point time, std::vector<std::string> lines);

    // The remembered folder, else the home folder.
    static std::filesystem::path RememberedFolder();

private:
    void OnWriteFailed(const std::filesystem::path& file, int error);

    ui::DialogModel& window_;
    const Commands commands_;
    std::string stem_;
    const std::string header_;
    ReadingsLog log_;
};

// The message for a file that could not be written: `lead`, why, and the file.
std::string FileFailureMessage(const std::string& lead, const std::filesystem::path& file, int error);

}  // namespace kalvio::readings
