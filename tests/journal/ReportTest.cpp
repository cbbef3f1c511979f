// The printable report: which entries it holds and in what order, read back by a real
// HTML parser, with values that try to add markup.
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>

#include "TempFolder.h"
#include "journal/Report.h"

namespace kalvio::test {
namespace {

using journal::Entry;
using journal::Outcome;
using ::testing::ElementsAre;

// Only the fields the tests tell entries apart by are parameters; the value before is 10 in each.
Entry At(const std::string& time, const std::string& unit, const std::string& after,
         Outcome outcome = Outcome::Confirmed, const std::string& detail = {}) {
    return {time,    unit,  "/dev/ttyUSB0, 9600", "Установка порогов", {{"Порог 1", "10"}}, {{"Порог 1", after}},
            outcome, detail};
}

// The report's paragraphs and rows as the parser read them; fails on a tag it does not write.
std::vector<std::string> Parsed(const std::string& html) {
    TempFolder folder{"report"};
    const auto file = folder / "report.html";
    // The temporary stream closes at the semicolon, so the file is complete before the parser
    // opens it.
    std::ofstream(file) << html;
    const std::string command = std::string("python3 '") + KALVIO_HTML_READER + "' '" + file.string() + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    // An empty list fails the caller's ElementsAre, so a parser that did not start cannot pass for
    // a good report.
    if (!pipe) return {};
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    // Closed only after reading to the end, as the parser could otherwise fail on a broken pipe.
    // The result carries its exit status.
    EXPECT_EQ(::pclose(pipe), 0) << "the report holds markup it should not";
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The first and last entries fall just outside 1 to 15 December, by one second and at the very
// midnight. The one for "адрес 6" lies inside the period but belongs to another unit.
const std::vector<Entry> kRecord = {
    At("2026-11-30T23:59:59.000+03:00", "адрес 5", "11"),
    At("2026-12-01T08:00:00.000+03:00", "адрес 5", "12"),
    At("2026-12-01T09:00:00.000+03:00", "адрес 6", "99"),
    At("2026-12-15T15:07:53.120+03:00", "адрес 5", "<b>13</b>", Outcome::Refused, "Прибор не подтвердил запись"),
    At("2026-12-16T00:00:00.000+03:00", "адрес 5", "14"),
};

TEST(Report, HoldsTheUnitsEntriesOfThePeriodOldestFirstWithASignatureLine) {
    // Both dates are included: the entry of 15 December at 15:07 stays in. Its value is expected
    // below as the text "<b>13</b>"; written unescaped, the parser would take it for a tag.
    const journal::ReportScope scope{"1.2.0", "адрес 5", "2026-12-01", "2026-12-15"};
    EXPECT_THAT(Parsed(journal::ReportHtml(kRecord, scope)),
                ElementsAre("P:Kalvio 1.2.0", "P:Устройство: адрес 5", "P:Период: 01.12.2026 — 15.12.2026",
                            "R:Время\tПодключение\tПроцедура\tДо\tПосле\tИтог\tИсполнитель",
                            "R:01.12.2026 08:00:00\t/dev/ttyUSB0, 9600\tУстановка порогов\tПорог 1 = "
                            "10\tПорог 1 = 12\tПодтверждено\t",
                            "R:15.12.2026 15:07:53\t/dev/ttyUSB0, 9600\tУстановка порогов\tПорог 1 = "
                            "10\tПорог 1 = <b>13</b>\tОтказ: Прибор не подтвердил запись\t",
                            "P:Инженер: ____________________ (подпись)"));
}

TEST(Report, AnOpenPeriodTakesEveryEntryOfTheUnit) {
    // An empty date leaves that end of the period open.
    const auto selected = journal::Selected(kRecord, {"1.2.0", "адрес 5", "", ""});
    std::vector<std::string> values;
    for (const auto& entry : selected) values.push_back(entry.after[0].value);
    // Newest first, the reverse of the printed report; 99 is absent as it belongs to "адрес 6".
    EXPECT_THAT(values, ElementsAre("14", "<b>13</b>", "12", "11"));
}

}  // namespace
}  // namespace kalvio::test
