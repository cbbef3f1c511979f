#pragma once
#include <functional>

#include "console/SharedDialogs.h"
#include "link/LinkFwd.h"

namespace kalvio::sensor {

using link::CConnect;

class SensorPolling;

// The dialogs the sensor console's menu opens, one entry per command, handed to the
// console when it is made. The application fills them in, so the console never
// includes a dialog; tests fill in what they watch, and an empty entry does nothing.
struct SensorServiceDialogs {
    console::SharedDialogs shared;
    std::function<void(CConnect*)> thresholds;  // "Установление порогов"
    // "Калибровка АЦП": the wizard clears the polling-run flag when it takes the line.
    std::function<void(CConnect*, SensorPolling&)> adcCalibration;
    std::function<void(CConnect*)> dacCalibration;               // "Калибровка ЦАП"
    std::function<void(CConnect*)> dacPercentTest;               // "Тест ЦАП", new unit or indicator
    std::function<void(CConnect*)> dacCurrentTest;               // "Тест ЦАП", direct line
    std::function<void(CConnect*, int consoleMode)> outputTest;  // "Тест дискретных выходов"
    std::function<bool()> password;                              // "Пароль": true once it was right
};

}  // namespace kalvio::sensor
