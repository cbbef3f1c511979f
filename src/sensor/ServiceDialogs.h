#pragma once
#include <functional>

#include "console/SharedDialogs.h"
#include "model/SnapshotFeed.h"

namespace kalvio::sensor {

class SensorPolling;

// The dialogs the sensor console's menu opens, one entry per command, handed to the
// console when it is made. The application fills them in, so the console never
// includes a dialog; tests fill in what they watch, and an empty entry does nothing.
struct SensorServiceDialogs {
    using ForSession = std::function<void(const console::ConsoleSession&)>;
    console::SharedDialogs shared;
    ForSession thresholds;  // "Установление порогов"
    // "Калибровка АЦП": the wizard clears the polling-run flag when it takes the line.
    std::function<void(const console::ConsoleSession&, SensorPolling&)> adcCalibration;
    ForSession dacCalibration;  // "Калибровка ЦАП"
    ForSession dacPercentTest;  // "Тест ЦАП", new unit or indicator
    ForSession dacCurrentTest;  // "Тест ЦАП", direct line
    ForSession outputTest;      // "Тест дискретных выходов"
    // "Проверка газом": reads the console's own polls, sends nothing.
    std::function<void(const console::ConsoleSession&, model::SnapshotFeed&)> bumpTest;
    std::function<bool()> password;  // "Пароль": true once it was right
    ForSession saveSettings;         // "Сохранить настройки в файл..."
    // "Настройки из файла...": true when the unit took a new address or speed.
    std::function<bool(const console::ConsoleSession&)> restoreSettings;
};

}  // namespace kalvio::sensor
