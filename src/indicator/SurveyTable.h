#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "indicator/UnitSurvey.h"
#include "platform/Calendar.h"

// What a survey shows and keeps: the window's rows, the CSV file and the report's page.
namespace kalvio::indicator::survey_table {

// The window's and the page's columns.
inline constexpr const char* kColumns[] = {"ID",        "Метка",      "Пороги",      "Концентрация",
                                           "Состояние", "Калибровка", "Следующая до"};
inline constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

inline constexpr const char* kLinkLost = "БС не отвечает блоку индикации";
inline constexpr const char* kSilent = "БС не отвечает: ";  // and the link's reason
inline constexpr const char* kNoDay = "дата не задана";
inline constexpr const char* kOverdue = ", просрочена";
inline constexpr const char* kPoints = ", точек: ";

// How the due day is found: the plant's interval, counted to today.
struct DueRule {
    int intervalMonths = 0;
    platform::CalendarDate today;
};

// Translates each piece of a joined text; files kept in Russian pass them as they are.
using Say = std::string (*)(std::string_view);
std::string AsIs(std::string_view text);
std::string Translated(std::string_view text);

// The cells of a unit's row, in the order of kColumns.
std::vector<std::string> Cells(const SurveyedUnit& unit, const DueRule& due, Say say);

// The survey as a CSV file (Russian headers, a point in numbers, one column per value).
std::string Csv(const std::vector<SurveyedUnit>& units, const DueRule& due);

// What the report's page names besides the units.
struct Page {
    std::string toolVersion;
    std::string indicator;  // as the record names the indicator unit
    std::string time;       // when the survey ended, as the engineer reads it
    std::string engineer;
    bool complete = true;  // false: stopped or failed before the last unit
};
// "Обзор установки" as a page of the record's report, in the tool's language; every
// text from a unit or the user is escaped.
std::string Html(const std::vector<SurveyedUnit>& units, const Page& page, const DueRule& due);

}  // namespace kalvio::indicator::survey_table
