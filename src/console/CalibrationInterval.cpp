/*
 * Finds the calibration interval in months: the plant's from the registry, and a unit's from the
 * file of units with the plant's as the fallback. UnitInterval reads the plant's value once, when
 * constructed, and remembers its last answer with the line, unit, file time and size it was found
 * for.
 */
#include "console/CalibrationInterval.h"

#include "journal/CalibrationDue.h"
#include "link/ConnectionSettings.h"
#include "platform/RegistryKey.h"

namespace kalvio::console {

int CalibrationIntervalMonths() {
    const auto stored = platform::RegistryKey(link::kSettingsKeyName).Read(kCalibrationIntervalValue, 16);
    return stored ? journal::IntervalMonths(*stored).value_or(journal::kDefaultIntervalMonths)
                  : journal::kDefaultIntervalMonths;
}

UnitInterval::UnitInterval(journal::UnitTags units)
    : units_(std::move(units)), plantMonths_(CalibrationIntervalMonths()) {}

int UnitInterval::MonthsFor(const journal::Where& where) {
    // The error_code overloads keep a missing file from throwing; it compares as a default time
    // and size 0.
    std::error_code timeError, sizeError;
    const auto written = std::filesystem::last_write_time(units_.File(), timeError);
    const auto size = std::filesystem::file_size(units_.File(), sizeError);
    // No file yet (or none now) reads as the state "no file".
    const auto writtenNow = timeError ? std::filesystem::file_time_type{} : written;
    const std::uintmax_t sizeNow = sizeError ? 0 : size;
    // The time and size were taken before All() is called, so a file changed after that differs at
    // the next call and is looked up again.
    if (months_ && where.line == line_ && where.unit == unit_ && writtenNow == written_ && sizeNow == size_)
        return months_;
    line_ = where.line;
    unit_ = where.unit;
    written_ = writtenNow;
    size_ = sizeNow;
    months_ = journal::IntervalFor(units_.All(), where.line, where.unit, plantMonths_);
    return months_;
}

}  // namespace kalvio::console
