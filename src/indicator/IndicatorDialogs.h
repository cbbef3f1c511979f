#pragma once
#include <functional>

namespace kalvio::link {
class CConnect;
}  // namespace kalvio::link

namespace kalvio::indicator {

using link::CConnect;

// The dialogs the indicator console opens that belong to other parts of the tool, one
// entry per command. The application fills them in, so the console never includes the
// shell; an entry left empty is a dialog this build does not have yet, and its command
// shows `notAvailable` instead. Tests replace entries to watch the console.
struct IndicatorDialogs {
    std::function<void(CConnect*, int consoleMode)> registerReader;  // "Чтение регистров"
    // Results: 1 when the unit took new settings and the console must reconnect.
    std::function<int(CConnect*, int dialogMode)> serialOptions;  // "Опции подключения COM", "...нижнего уровня"
    std::function<int(CConnect*)> ethernetOptions;  // "Опции подключения TCP/IP"
    std::function<int(CConnect*)> defaults;         // "Настройки по умолчанию"
    // The address dialog of a new unit found at 25; `selectUnit` routes to an ID.
    std::function<void(CConnect*, int foundAddress, const std::function<int(int)>& selectUnit)> newUnitAddress;
    std::function<void()> trafficMonitor;  // "Монитор обмена"
    std::function<int()> lineScan;         // "Поиск устройств"; 1 when it stored a unit's settings
    std::function<void()> help;            // "Помощь"
    std::function<void()> about;           // "О программе..."
    std::function<void()> notAvailable;
};

IndicatorDialogs& Dialogs();

}  // namespace kalvio::indicator
