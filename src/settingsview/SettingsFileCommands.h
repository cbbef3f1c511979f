#pragma once
#include <string>

#include "journal/Recorder.h"
#include "link/LinkFwd.h"
#include "unitsettings/Restore.h"
#include "unitsettings/UnitSettings.h"

namespace kalvio::settingsview {

// The unit a console's settings-file command acts on, as the console's session has it.
struct SettingsPlace {
    link::CConnect* link = nullptr;
    unitsettings::UnitKind kind = unitsettings::UnitKind::Sensor;
    std::string unit;  // as the record names it, with its line: written into the file
    // A sensor unit reached through the indicator unit keeps the address and speed the
    // indicator unit's configuration knows it by: they are neither compared nor written.
    bool throughIndicator = false;
    journal::Recorder* record = nullptr;
};

inline constexpr const char* kSaveCaption = "Сохранить настройки прибора";
inline constexpr const char* kOpenCaption = "Настройки прибора из файла";
inline constexpr const char* kFilter = "Настройки Kalvio (*.kalvio.txt)";
inline constexpr const char* kSaved = "Настройки прибора сохранены в файл";
inline constexpr const char* kSame = "Настройки прибора совпадают с файлом: записывать нечего";

// "Сохранить настройки в файл...": reads the unit, asks for a file and writes it.
void SaveUnitSettings(const SettingsPlace& place);
// "Настройки из файла...": asks for a file, reads it and the unit, and shows what
// differs in "Настройки из файла", which writes it once the engineer confirms. What the
// unit took; nothing when no file was read or nothing was written.
unitsettings::RestoreResult RestoreUnitSettings(const SettingsPlace& place);

}  // namespace kalvio::settingsview
