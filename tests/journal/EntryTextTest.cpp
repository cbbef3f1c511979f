/*
 * Checks the text form of a journal entry in both directions: what Line writes Parse must give
 * back equal, and a damaged line must give no entry. Line ends its result with a line break while
 * Parse is handed a line without one, so the tests cut off the last character in between. The
 * parameterized tests draw their rows from the table that follows each of them; two plain tests
 * cover line breaks inside values and lines with fewer fields.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "NamedCase.h"
#include "journal/EntryText.h"

namespace kalvio::test {
namespace {

using journal::Entry;
using journal::Outcome;
namespace text = journal::entry_text;

constexpr const char* kTime = "2026-12-15T15:07:53.120+03:00";

struct RoundTripCase : NamedCase {
    Entry entry;
};

class EntryLine : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(EntryLine, ReadsBackAsWritten) {
    const std::string line = text::Line(GetParam().entry);
    // The count of one also proves the line is not empty, which back() and size() - 1 below rely
    // on. A second line break inside a value would split the entry in two when a file is read line
    // by line.
    ASSERT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    ASSERT_EQ(line.back(), '\n');
    EXPECT_EQ(text::Parse(line.substr(0, line.size() - 1)), GetParam().entry);
}

// Rows that stop after the reason leave engineer, tag and gas at their defaults; the last row sets
// all three. The pair {"", ""} must come back as one value with an empty name, distinct from an
// empty list.
const RoundTripCase kRoundTrips[] = {
    {{"Plain"},
     {kTime,
      "адрес 5",
      "/dev/ttyUSB0, 9600",
      "Пороги",
      {{"Порог 1", "10"}},
      {{"Порог 1", "12"}},
      Outcome::Confirmed,
      ""}},
    {{"NothingReadBefore"},
     {kTime, "адрес 1", "127.0.0.1:502", "Запись регистра", {}, {{"42", "7"}}, Outcome::Confirmed, ""}},
    {{"RefusedWithAReasonHoldingCommaAndQuotes"},
     {kTime,
      "БИ 3, ID 17",
      "COM, 19200",
      "Адрес",
      {{"Адрес", "25"}},
      {{"Адрес", "3"}},
      Outcome::Refused,
      "Прибор ответил: \"недопустимое значение\", код 3"}},
    {{"ValuesHoldingTheSeparators"},
     {kTime,
      "адрес 5",
      "v",
      "Калибровка АЦП",
      {{"a=b;c\\", "x;=\\y"}, {"", ""}},
      {{"точка 1; 0 %", "=="}},
      Outcome::Confirmed,
      ""}},
    {{"EngineerTagAndGas"},
     {kTime,
      "адрес 5",
      "/dev/ttyUSB0, 9600",
      "Калибровка АЦП",
      {{"Точек", "2"}},
      {{"Точек", "3"}},
      Outcome::Confirmed,
      "",
      "Иванов И. И.",
      "Насосная 2, датчик \"3\"",
      {{"Газ", "метан"}, {"Годен до", "2027-06-30"}}}},
};
INSTANTIATE_TEST_SUITE_P(Cases, EntryLine, ::testing::ValuesIn(kRoundTrips), kCaseName);

// Each kind of field in turn holds a text that needs quoting for its double quotes
// alone: a field quoted only for its commas would be refused on reading.
struct FieldCase : NamedCase {
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*put)(Entry& entry, const std::string& text);
};

class FieldWithAQuote : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldWithAQuote, ReadsBackAsWritten) {
    // The quote is tried as the last, the only, the first and an inner character.
    for (const std::string text : {"Прибор ответил \"занят\"", "\"", "\"\"", "a\"b"}) {
        // No field here holds a comma or a quote, so the text put in is the sole cause for
        // quoting. There is one value on each side because the setters write to before[0] and
        // after[0].
        Entry entry{kTime, "адрес 5", "v", "Пороги", {{"Порог 1", "10"}}, {{"Порог 1", "12"}}, Outcome::Refused, ""};
        GetParam().put(entry, text);
        const std::string line = text::Line(entry);
        EXPECT_EQ(text::Parse(line.substr(0, line.size() - 1)), entry) << text << " in " << line;
    }
}

const FieldCase kFields[] = {
    {{"Unit"}, [](Entry& e, const std::string& t) { e.unit = t; }},
    {{"Via"}, [](Entry& e, const std::string& t) { e.via = t; }},
    {{"Procedure"}, [](Entry& e, const std::string& t) { e.procedure = t; }},
    {{"NameBefore"}, [](Entry& e, const std::string& t) { e.before[0].name = t; }},
    {{"ValueBefore"}, [](Entry& e, const std::string& t) { e.before[0].value = t; }},
    {{"NameAfter"}, [](Entry& e, const std::string& t) { e.after[0].name = t; }},
    {{"ValueAfter"}, [](Entry& e, const std::string& t) { e.after[0].value = t; }},
    {{"Reason"}, [](Entry& e, const std::string& t) { e.detail = t; }},
    {{"Engineer"}, [](Entry& e, const std::string& t) { e.engineer = t; }},
    {{"Tag"}, [](Entry& e, const std::string& t) { e.tag = t; }},
    {{"Gas"},
     [](Entry& e, const std::string& t) {
         // The base entry has no gas, so the list is set as a whole; writing to gas[0] would reach
         // past its end.
         e.gas = {{"Газ", t}};
     }},
};
INSTANTIATE_TEST_SUITE_P(Fields, FieldWithAQuote, ::testing::ValuesIn(kFields), kCaseName);

TEST(EntryLineBreaks, AValueWithALineBreakStaysOnOneLine) {
    // Such an entry does not come back equal, as its line breaks and tabs are turned into spaces.
    // That is why the fields are compared one by one below.
    const Entry entry{kTime, "адрес\n5", "v", "Пороги", {}, {{"Порог\r\n1", "1\t2"}}, Outcome::Refused, "нет\nответа"};
    const std::string line = text::Line(entry);
    ASSERT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    const auto back = text::Parse(line.substr(0, line.size() - 1));
    // Must stop the test on failure, as back is dereferenced next.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->unit, "адрес 5");
    // Each control character becomes one space, so "\r\n" leaves two spaces in the name while "\t"
    // leaves one in the value.
    EXPECT_EQ(back->after, (std::vector<journal::Value>{{"Порог  1", "1 2"}}));
    EXPECT_EQ(back->detail, "нет ответа");
}

TEST(EntryLineOfEarlierFiles, ReadsAsAnEntryOfNoEngineerTagOrGas) {
    // Eight fields: the comma at the end stands for the empty reason. Without it the line would
    // have seven and be refused, as in the row FieldMissing.
    const auto entry = text::Parse(
        "2026-12-15T15:07:53.120+03:00,адрес 5,\"COM1, 9600\",Пороги,Порог 1=10,Порог 1=12,"
        "Подтверждено,");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->after, (std::vector<journal::Value>{{"Порог 1", "12"}}));
    EXPECT_EQ(entry->engineer, "");
    EXPECT_EQ(entry->gas, std::vector<journal::Value>{});
    EXPECT_TRUE(text::IsHeader("Время,Прибор,Связь,Процедура,До,После,Итог,Примечание"));
    // Header() ends in a line break just as Line() does, and IsHeader takes the line without it.
    EXPECT_TRUE(text::IsHeader(text::Header().substr(0, text::Header().size() - 1)));
}

struct DamagedCase : NamedCase {
    // Without a line break, in the form Parse takes.
    const char* line;
};

class DamagedLine : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedLine, IsNoEntry) { EXPECT_FALSE(text::Parse(GetParam().line)); }

// FieldMissing has 7 fields, FieldTooMany 9 and FieldsOfNeitherForm 12, against the 8 of the
// earlier form and the 11 of a line with engineer, tag and gas. TimeCut, NoProcedure,
// UnknownOutcome, ValueWithoutName and ValueEscapeCut keep to 8, so that the fault they are named
// for is what refuses them and not the count.
const DamagedCase kDamaged[] = {
    {{"Empty"}, ""},
    {{"Header"}, "Время,Прибор,Связь,Процедура,До,После,Итог,Примечание"},
    {{"FieldMissing"}, "2026-12-15T15:07:53.120+03:00,a,b,c,,,Подтверждено"},
    {{"FieldTooMany"}, "2026-12-15T15:07:53.120+03:00,a,b,c,,,Подтверждено,,"},
    {{"FieldsOfNeitherForm"}, "2026-12-15T15:07:53.120+03:00,a,b,c,,,Подтверждено,,,,,"},
    {{"GasWithoutName"}, "2026-12-15T15:07:53.120+03:00,a,b,c,,,Подтверждено,,И,М,метан"},
    {{"QuoteLeftOpen"}, "2026-12-15T15:07:53.120+03:00,\"a,b,c,,,Подтверждено,"},
    {{"TextAfterAQuote"}, "2026-12-15T15:07:53.120+03:00,\"a\"x,b,c,,,Подтверждено,"},
    {{"TimeCut"}, "2026-12-15T15:07,a,b,c,,,Подтверждено,"},
    {{"NoProcedure"}, "2026-12-15T15:07:53.120+03:00,a,b,,,,Подтверждено,"},
    {{"UnknownOutcome"}, "2026-12-15T15:07:53.120+03:00,a,b,c,,,Готово,"},
    {{"ValueWithoutName"}, "2026-12-15T15:07:53.120+03:00,a,b,c,10,,Подтверждено,"},
    {{"ValueEscapeCut"}, "2026-12-15T15:07:53.120+03:00,a,b,c,x=1\\,,Подтверждено,"},
    {{"Garbage"}, "\x01\x02\xff\xfe,,,,,,,"},
};
INSTANTIATE_TEST_SUITE_P(Cases, DamagedLine, ::testing::ValuesIn(kDamaged), kCaseName);

}  // namespace
}  // namespace kalvio::test
