#pragma once
#include <filesystem>
#include <string>

#include "journal/Recorder.h"
#include "journal/UnitTags.h"

// How often the plant's sensor units are calibrated: a setting of the tool, in months,
// which a unit's own interval in the file of the plant's units overrides.
namespace kalvio::console {

// The value in the tool's own settings key.
inline constexpr const char* kCalibrationIntervalValue = "CalibrationIntervalMonths";

// The stored interval; 6 months when none is set or it is no whole number 1..120.
int CalibrationIntervalMonths();

// The interval of the unit a console reaches, asked at each poll: the file of units is
// read again only when it or the unit changed (another window or process may set it).
class UnitInterval {
public:
    explicit UnitInterval(journal::UnitTags units = journal::UnitTags());
    int MonthsFor(const journal::Where& where);

private:
    const journal::UnitTags units_;
    const int plantMonths_;
    std::string line_, unit_;
    std::filesystem::file_time_type written_{};
    std::uintmax_t size_ = 0;
    int months_ = 0;  // 0: not looked up yet
};

}  // namespace kalvio::console
