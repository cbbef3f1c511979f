#pragma once
#include <string>
#include <vector>

#include "ui/DialogModel.h"

// What the windows that list a stored log (the service record, the event log) share:
// the unit drop-down, the period of days, and how a stored time is shown.
namespace kalvio::journalview {

inline constexpr const char* kAllUnits = "Все приборы";
inline constexpr const char* kBadDate = "Укажите дату в виде ГГГГ-ММ-ДД, например 2026-12-01";
inline constexpr const char* kBadPeriod = "Начало периода позже его конца";
// After the count of what is listed, when lines of the files held nothing.
inline constexpr const char* kUnreadable = "; не удалось прочитать строк: ";

// The days the two fields name ("YYYY-MM-DD", empty for an open end); false, the user
// told and the field focused, for a date that is none or a period that ends first.
bool ReadPeriod(ui::DialogModel& window, int fromId, int toId, std::string& from, std::string& to);

// What a user typed into a field, without the blanks around it.
std::string Trimmed(const std::string& text);

// "2026-12-15 15:07:53 +03:00": the stored time without its milliseconds, which nobody
// reads in a list, and with a space a reader's eye parses.
std::string TimeShown(const std::string& time);

// A drop-down of "all units" and the units a log names, most recent first.
class UnitChoice {
public:
    explicit UnitChoice(int id) : id_(id) {}
    // Lists `units`, each as `shown` says where given, the unit chosen before kept chosen
    // where it is still listed.
    void Show(ui::DialogModel& window, std::vector<std::string> units, std::vector<std::string> shown = {});
    // The chosen unit; empty for all.
    std::string Chosen(const ui::DialogModel& window) const;

private:
    const int id_;
    std::vector<std::string> units_;  // after "all"
};

}  // namespace kalvio::journalview
