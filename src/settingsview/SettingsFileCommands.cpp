/*
 * Saves a unit's settings to a text file and brings such a file back to the unit. Both commands
 * read the unit afresh through ReadUnit, off the window, and give up quietly if it yields nothing.
 * Saving reads the unit before asking for a path; restoring picks and parses the file first, then
 * reads the unit and leaves the writing to CUnitSettingsDlg.
 */
#include "settingsview/SettingsFileCommands.h"

#include <chrono>
#include <ctime>
#include <optional>

#include "platform/LocalTime.h"
#include "platform/MessageSink.h"
#include "platform/WallClock.h"
#include "readings/ConsoleLog.h"
#include "settingsview/UnitSettingsDlg.h"
#include "ui/Backend.h"
#include "ui/Worker.h"
#include "unitsettings/SettingsFile.h"
#include "unitsettings/UnitReading.h"

namespace kalvio::settingsview {

namespace {

constexpr const char* kExtension = ".kalvio.txt";

// The format must expand to fewer than 64 characters: strftime leaves the buffer unspecified when
// the text does not fit. Each call takes the time anew, so the time in the file's name and the one
// in its text can differ.
std::string LocalTimeText(const char* format) {
    const std::time_t now = std::chrono::system_clock::to_time_t(platform::WallNow());
    const std::tm local = platform::ToLocalTime(now).fields;
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// The unit's settings as it answers now, read off the window; nothing when it did not
// answer (the link has said why).
std::optional<unitsettings::UnitSettings> ReadUnit(const SettingsPlace& place) {
    if (!place.link) return std::nullopt;
    std::optional<unitsettings::UnitSettings> read;
    // Declared after `read` so that it is destroyed first, joining a run that may still assign to
    // `read`.
    ui::Worker reader;
    if (!ui::RunOffWindow(reader, [&] { read = unitsettings::ReadUnitSettings(*place.link, place.kind); }))
        return std::nullopt;
    return read;
}

std::vector<unitsettings::Block> LeftOut(const SettingsPlace& place) {
    if (place.throughIndicator) return {unitsettings::Block::SensorLine};
    return {};
}

}  // namespace

void SaveUnitSettings(const SettingsPlace& place) {
    const auto unit = ReadUnit(place);
    if (!unit) return;
    const char* kind = place.kind == unitsettings::UnitKind::Indicator ? "bi" : "bs";
    const std::string name = std::string("kalvio-") + kind + LocalTimeText("-%Y-%m-%d-%H%M%S") + kExtension;
    const auto chosen = ui::CurrentBackend().ChoosePath(
        {ui::PathRequest::Kind::SaveFile, kSaveCaption, readings::ConsoleLog::RememberedFolder() / name, kFilter});
    if (!chosen) return;
    std::filesystem::path file = *chosen;
    // A dot anywhere in the name counts as an extension: "unit" becomes "unit.kalvio.txt", while
    // "unit.txt" is kept as typed.
    if (file.filename().string().find('.') == std::string::npos) file += kExtension;
    const std::string text = unitsettings::SettingsText(*unit, place.unit, LocalTimeText("%Y-%m-%d %H:%M:%S"));
    if (const std::string why = unitsettings::SaveSettings(file, text); !why.empty()) {
        platform::ShowMessage(why);
        return;
    }
    platform::ShowInformation(kSaved);
}

unitsettings::RestoreResult RestoreUnitSettings(const SettingsPlace& place) {
    const auto chosen = ui::CurrentBackend().ChoosePath(
        {ui::PathRequest::Kind::OpenFile, kOpenCaption, readings::ConsoleLog::RememberedFolder(), kFilter});
    if (!chosen) return {};
    const unitsettings::ParsedSettings parsed = unitsettings::LoadSettings(*chosen, place.kind);
    if (!parsed.refusal.empty()) {
        platform::ShowMessage(parsed.refusal);
        return {};
    }
    const auto unit = ReadUnit(place);
    if (!unit) return {};
    // The same blocks are left out here and in the dialog, so the dialog does not open on an empty
    // list of differences.
    if (unitsettings::Compare(*unit, parsed.settings, LeftOut(place)).empty()) {
        platform::ShowInformation(kSame);
        return {};
    }
    CUnitSettingsDlg dialog(place.link, *unit, parsed.settings, chosen->filename().string(), LeftOut(place));
    dialog.record = place.record;
    dialog.RunModal();
    // Still the empty result if the engineer closed the dialog without confirming.
    return dialog.Outcome();
}

}  // namespace kalvio::settingsview
