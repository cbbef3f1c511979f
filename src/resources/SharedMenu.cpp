/*
 * Supplies menu items and one whole popup for a window's menu builder to splice into its own
 * lists. Every call returns fresh values, so a caller may move or extend them freely. Commands
 * common to windows carry ids fixed here, while those a window defines itself are passed in.
 */
#include "resources/SharedMenu.h"

#include "resources/ids/UnitSettingsIds.h"
#include "resources/ids/EventLogIds.h"
#include "resources/ids/LanguageChoiceIds.h"
#include "resources/ids/LineScanIds.h"
#include "resources/ids/ReadingsLogIds.h"
#include "resources/ids/ServiceJournalIds.h"
#include "resources/ids/TrafficMonitorIds.h"
#include "resources/ids/TrendsIds.h"
#include "resources/ids/UnitIntervalIds.h"
#include "resources/ids/UnitTagIds.h"

namespace kalvio::resources::shared_menu {

// The caller gives the id for reading registers; the traffic monitor's is fixed.
std::vector<ui::MenuItem> RegistersAndTraffic(int readRegistersId) {
    return {{readRegistersId, "Чтение регистров", {}}, {ids::traffic_monitor::kOpenCommand, "Монитор обмена", {}}};
}

ui::MenuItem LineScan() { return {ids::line_scan::kOpenCommand, "Поиск устройств...", {}}; }

std::vector<ui::MenuItem> SettingsFileItems() {
    return {{ids::unit_settings::kSaveCommand, "Сохранить настройки в файл...", {}},
            {ids::unit_settings::kRestoreCommand, "Настройки из файла...", {}}};
}

// The empty item in the middle separates the two recording commands from those that open windows.
std::vector<ui::MenuItem> JournalItems() {
    return {{ids::readings_log::kStart, "Записывать показания в файл...", {}},
            {ids::readings_log::kStop, "Остановить запись", {}},
            ui::MenuItem{},
            {ids::service_journal::kOpenCommand, "Журнал работ...", {}},
            {ids::event_log::kOpenCommand, "События...", {}},
            {ids::trends_window::kOpenCommand, "Тренды...", {}},
            {ids::unit_tag::kOpenCommand, "Метка прибора...", {}},
            {ids::unit_interval::kOpenCommand, "Интервал калибровки...", {}}};
}

ui::MenuItem HelpPopup(int helpId, int aboutId, bool separated) {
    ui::MenuItem popup{
        0, "Помощь", {{helpId, "Помощь", {}}, {ids::language_choice::kOpenCommand, "Язык / Language...", {}}}};
    // Added before the about item, so with true the order is help, language, separator, about.
    if (separated) popup.items.push_back(ui::MenuItem{});
    popup.items.push_back({aboutId, "О программе...", {}});
    return popup;
}

}  // namespace kalvio::resources::shared_menu
