#pragma once
#include <functional>

namespace kalvio::link {
class CConnect;
}  // namespace kalvio::link

namespace kalvio::sensor {

using link::CConnect;

class SensorPolling;

// The dialogs the sensor console's menu opens, one entry per command. An empty entry
// is a dialog this build does not have yet: its command then does nothing. Each
// dialog's own work fills in its entry, the application those of the shell; tests
// replace entries to watch the console.
struct SensorServiceDialogs {
    std::function<void(CConnect*)> thresholds;  // "Установление порогов"
    // "Калибровка АЦП": the wizard clears the polling-run flag when it takes the line.
    std::function<void(CConnect*, SensorPolling&)> adcCalibration;
    std::function<void(CConnect*)> dacCalibration;                   // "Калибровка ЦАП"
    std::function<void(CConnect*)> dacPercentTest;                   // "Тест ЦАП", new unit or indicator
    std::function<void(CConnect*)> dacCurrentTest;                   // "Тест ЦАП", direct line
    std::function<void(CConnect*, int consoleMode)> outputTest;      // "Тест дискретных выходов"
    std::function<void(CConnect*, int dialogMode)> serialOptions;    // "Запись настроек"
    std::function<void(CConnect*, int consoleMode)> registerReader;  // "Чтение регистров"
    // The application's own, which every console offers; the application fills them in.
    std::function<void()> trafficMonitor;  // "Монитор обмена"
    std::function<int()> lineScan;         // "Поиск устройств"; 1 when it stored a unit's settings
    std::function<void()> help;            // "Помощь"
    std::function<void()> about;           // "О программе..."
};

SensorServiceDialogs& ServiceDialogs();

}  // namespace kalvio::sensor
