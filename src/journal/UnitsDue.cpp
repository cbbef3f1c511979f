/*
 * Turns unit names into list texts, one for each unit and in the same order, so a row of the
 * result can be traced back to the same position in `units`.
 */
#include "journal/UnitsDue.h"

#include "journal/CalibrationDue.h"
#include "journal/Recorder.h"

namespace kalvio::journal {

std::vector<std::string> UnitsWithDue(const std::vector<std::string>& units,
                                      const std::map<std::string, LastCalibration>& calibrations,
                                      const std::vector<UnitTag>& plantUnits, int plantMonths,
                                      const platform::CalendarDate& today) {
    std::vector<std::string> shown;
    shown.reserve(units.size());
    for (const std::string& unit : units) {
        std::string text = ShownUnitName(unit);
        // The interval is looked up on the line of the last calibration; a unit without one keeps
        // its bare name.
        if (const auto last = calibrations.find(unit); last != calibrations.end())
            text += DueNote(last->second.day, IntervalFor(plantUnits, last->second.line, unit, plantMonths), today);
        shown.push_back(std::move(text));
    }
    return shown;
}

}  // namespace kalvio::journal
