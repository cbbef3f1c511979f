#pragma once
#include <chrono>
#include <filesystem>

#include "events/EventLog.h"

// A night of a sensor unit's polling as the sensor console leaves it: its daily readings
// files and its events, for the demo's windows to show with nothing having run all night.
namespace kalvio::demo {

struct NightShape {
    std::chrono::hours length{12};
    std::chrono::seconds poll{10};
    std::chrono::minutes period{180};   // of the concentration's swing, 5 to 55 % across both thresholds
    std::chrono::minutes linkLost{30};  // in the middle of the night, no readings
    int threshold1 = 20;
    int threshold2 = 40;
};

// Writes the night that ends at `end` into `readings` (the files kalvio-sensor-<day>.csv,
// appended to where they are) and into `log`. 0, else errno.
int WriteNight(const std::filesystem::path& readings, const events::EventLog& log,
               std::chrono::system_clock::time_point end, const NightShape& shape = {});

}  // namespace kalvio::demo
