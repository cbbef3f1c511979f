/*
 * Field handling shared by the two log windows: reading a period of days, showing stored times,
 * and keeping a unit choice across refills. Periods travel as "YYYY-MM-DD" text, with empty for an
 * open end. UnitChoice keeps plain unit names beside the displayed texts, so decorated rows still
 * map to the names used for filtering.
 */
#include "journalview/LogFilter.h"

#include <algorithm>
#include <chrono>
#include <regex>

#include "platform/MessageSink.h"

namespace kalvio::journalview {

namespace {

constexpr std::size_t kDateChars = 32;  // room for a date typed with spaces around it

// "YYYY-MM-DD" naming a day of the calendar.
bool IsDay(const std::string& text) {
    // The shape is checked first so that stoi sees digits alone; ok() then turns down dates such
    // as 2026-02-30.
    static const std::regex shape(R"(\d{4}-\d{2}-\d{2})");
    if (!std::regex_match(text, shape)) return false;
    const std::chrono::year_month_day day{std::chrono::year{std::stoi(text.substr(0, 4))},
                                          std::chrono::month{static_cast<unsigned>(std::stoi(text.substr(5, 2)))},
                                          std::chrono::day{static_cast<unsigned>(std::stoi(text.substr(8, 2)))}};
    return day.ok();
}

}  // namespace

bool ReadPeriod(ui::DialogModel& window, int fromId, int toId, std::string& from, std::string& to) {
    // Each end is trimmed into its output before the check, so the outputs may be changed even
    // when false is returned.
    for (const auto& [id, day] : {std::pair{fromId, &from}, std::pair{toId, &to}}) {
        *day = Trimmed(window.FieldText(id, kDateChars));
        if (!day->empty() && !IsDay(*day)) {
            platform::ShowMessage(kBadDate);
            window.SetFocus(id);
            return false;
        }
    }
    // Fixed-width dates sort as text in calendar order: "2026-09-30" comes before "2026-10-01".
    // Equal days pass as a period of one day.
    if (!from.empty() && !to.empty() && from > to) {
        platform::ShowMessage(kBadPeriod);
        window.SetFocus(fromId);
        return false;
    }
    return true;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // For " 2026-01-05 " first is 1 and the last kept character is at 10, so 10 characters remain.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string TimeShown(const std::string& time) {
    static const std::regex stored(R"((\d{4}-\d{2}-\d{2})T(\d{2}:\d{2}:\d{2})(\.\d+)?(.*))");
    std::smatch parts;
    // Text of another shape is shown unchanged.
    if (!std::regex_match(time, parts, stored)) return time;
    // The fraction is dropped and the rest kept: "2026-12-16T08:30:05.250+03:00" gives "2026-12-16
    // 08:30:05 +03:00".
    return parts[1].str() + " " + parts[2].str() + (parts[4].length() ? " " + parts[4].str() : "");
}

void UnitChoice::Show(ui::DialogModel& window, std::vector<std::string> units, std::vector<std::string> shown) {
    // Must be read before units_ is replaced, because the selected row is an index into the old
    // names.
    const std::string chosen = Chosen(window);
    units_ = std::move(units);
    // Texts that do not match the units one to one are dropped in favour of the plain names.
    if (shown.size() != units_.size()) shown = units_;
    std::vector<std::string> items = {kAllUnits};
    items.insert(items.end(), shown.begin(), shown.end());
    window.SetItems(id_, std::move(items));
    const auto at = std::find(units_.begin(), units_.end(), chosen);
    // Row 0 is all units, so the unit at index 1 gets row 2; a unit that has gone falls back to
    // row 0.
    window.SetSelection(id_, chosen.empty() || at == units_.end() ? 0 : static_cast<int>(at - units_.begin()) + 1);
}

std::string UnitChoice::Chosen(const ui::DialogModel& window) const {
    const int chosen = window.Selection(id_);
    // Row 0, no selection or a row past the names gives an empty string, which callers take as all
    // units.
    return chosen > 0 && chosen <= static_cast<int>(units_.size()) ? units_[static_cast<std::size_t>(chosen - 1)]
                                                                   : std::string();
}

}  // namespace kalvio::journalview
