#pragma once
// Ids of "Настройки из файла" (template 210) and the commands both consoles' "Опции"
// menus have for a unit's settings file.
namespace kalvio::ids::unit_settings {

inline constexpr int kTemplate = 210;
inline constexpr int kSaveCommand = 32990;     // "Сохранить настройки в файл..."
inline constexpr int kRestoreCommand = 32991;  // "Настройки из файла..."

inline constexpr int kFile = 1180;
inline constexpr int kList = 1181;
inline constexpr int kStatus = 1182;
inline constexpr int kWrite = 1183;

}  // namespace kalvio::ids::unit_settings
