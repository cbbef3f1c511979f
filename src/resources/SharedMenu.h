#pragma once
#include <vector>

#include "ui/Template.h"

// The menu items of the commands every console has, each written once; a console's
// menu places them and gives the ids that differ between consoles.
namespace kalvio::resources::shared_menu {

std::vector<ui::MenuItem> RegistersAndTraffic(int readRegistersId);  // in "Команды"
ui::MenuItem LineScan();                                             // after "Соединить..."
// In "Опции": a unit's settings saved to a file, and a file's written into a unit.
std::vector<ui::MenuItem> SettingsFileItems();
// First in "Журнал": the readings log's start and stop, then the service record.
std::vector<ui::MenuItem> JournalItems();
// The "Помощь" popup: help, the language, and About; `separated` puts a separator
// before About.
ui::MenuItem HelpPopup(int helpId, int aboutId, bool separated);

}  // namespace kalvio::resources::shared_menu
