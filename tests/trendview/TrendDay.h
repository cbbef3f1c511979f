#pragma once
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "../trends/TrendFolder.h"
#include "csv/CsvText.h"
#include "readings/ReadingRows.h"

namespace kalvio::test {

inline constexpr const char* kTrendDay = "2026-12-15";
inline constexpr const char* kSensorStem = "kalvio-sensor";
inline constexpr const char* kIndicatorStem = "kalvio-indicator";
inline constexpr const char* kIndicatorUnit = "kalvio-indicator, канал 3, ID 7";

// The hour of 15 December with nothing from the sensor unit (its link was lost) and the
// indicator unit reporting the cell lost.
inline bool LinkLostAt(int hour) { return hour == 12; }

// The concentration of a profile that swings between 5 and 55 every six hours, across
// both thresholds (20 and 40).
inline float SineAt(int secondOfDay, float phase = 0) {
    return 30.f + 25.f * std::sin(2 * std::numbers::pi_v<float> * static_cast<float>(secondOfDay) / (6 * 3600) + phase);
}

// A day as both consoles leave it: the sensor console's file (a reading every 10 s) and the
// indicator console's (a cycle a minute, its cell 3 holding unit 7).
inline void WriteTrendDay(const std::filesystem::path& folder) {
    std::ofstream sensor(folder / (std::string(kSensorStem) + "-" + kTrendDay + ".csv"), std::ios::binary);
    std::ofstream indicator(folder / (std::string(kIndicatorStem) + "-" + kTrendDay + ".csv"), std::ios::binary);
    sensor << csv::text::kByteOrderMark << readings::rows::SensorHeader();
    indicator << csv::text::kByteOrderMark << readings::rows::IndicatorHeader();
    for (int second = 0; second < 24 * 3600; second += 10) {
        const auto time = MoscowTime(2026, 12, 15, 0, 0, 0) + std::chrono::seconds(second);
        const bool lost = LinkLostAt(second / 3600);
        if (!lost) sensor << SensorLine(time, SineAt(second));
        if (second % 60 == 0) indicator << IndicatorLine(time, 3, 7, SineAt(second, 1.5f), lost);
    }
}

}  // namespace kalvio::test
