#pragma once
#include <functional>

#include "console/SharedDialogs.h"
#include "indicator/IndicatorPolling.h"
#include "indicator/UnitSurvey.h"
#include "sensor/ServiceDialogs.h"

namespace kalvio::indicator {

// The dialogs the indicator console opens, one entry per command, handed to the console
// when it is made. The application fills them in, so the console never includes the
// shell; tests fill in what they watch, and an empty entry does nothing.
struct IndicatorDialogs {
    console::SharedDialogs shared;
    // Results: 1 when the unit took new settings and the console must reconnect.
    std::function<int(const console::ConsoleSession&)> ethernetOptions;  // "Опции подключения TCP/IP"
    std::function<int(const console::ConsoleSession&)> defaults;         // "Настройки по умолчанию"
    // The address dialog of a new unit found at 25; `selectUnit` routes the session to an ID.
    std::function<void(const console::ConsoleSession&, int foundAddress, const std::function<int(int)>& selectUnit)>
        newUnitAddress;
    // "Обзор установки": the configured units read one by one through the route, with
    // the console's polling held off meanwhile.
    std::function<void(console::ConsoleSession&, IndicatorPolling&, const SurveyPlan&)> survey;
    std::function<void(const console::ConsoleSession&)> saveSettings;  // "Сохранить настройки в файл..."
    // "Настройки из файла...": kNothingTaken, kReconnect when the unit took a new address,
    // speed or network address, kConfigurationTaken when the console reads its entries again.
    enum RestoreResult : int { kNothingTaken = 0, kReconnect = 1, kConfigurationTaken = 2 };
    std::function<int(const console::ConsoleSession&)> restoreSettings;
    // Passed on to the sensor console a double-click opens.
    sensor::SensorServiceDialogs sensor;
};

}  // namespace kalvio::indicator
