/*
 * Converts entries to CSV lines and back, and words outcomes and values for people. Text is
 * wrapped twice: names and values are escaped and joined within a field, then the CSV code quotes
 * whole fields, and Parse undoes these in reverse order. Line, Parse and Header share one field
 * order, so they have to change together. Translation touches only the text for people, never what
 * Line writes.
 */
#include "journal/EntryText.h"

#include "language/Language.h"

#include <regex>
#include <vector>

#include "csv/QuotedFields.h"

namespace kalvio::journal::entry_text {

namespace {

// These words are stored in the files and matched exactly on reading, so changing one makes the
// lines already written with it unreadable.
constexpr const char* kConfirmed = "Подтверждено";
constexpr const char* kRefused = "Отказ";
// Lines written before who, the tag and the gas were kept end after the note; they
// read as entries of no engineer, tag or gas.
constexpr std::size_t kFieldsBefore = 8;
// Has to equal the number of fields Line writes, or Parse refuses every line written now.
constexpr std::size_t kFields = 11;
constexpr const char* kHeaderBefore = "Время,Прибор,Связь,Процедура,До,После,Итог,Примечание";

// Within one field: name=value pairs split by ';', with '\' before a '\', ';' or '='
// that belongs to a name or a value.
std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == ';' || c == '=') out += '\\';
        out += c;
    }
    return out;
}

// Each pair contributes at least its '=', so the field is empty only for an empty list, and
// ParseValues reads it back as one.
std::string ValuesField(const std::vector<Value>& values) {
    std::string field;
    for (const Value& v : values) {
        if (!field.empty()) field += ';';
        field += Escaped(v.name) + '=' + Escaped(v.value);
    }
    return field;
}

std::optional<std::vector<Value>> ParseValues(std::string_view field) {
    std::vector<Value> values;
    if (field.empty()) return values;
    Value current;
    // Points at the half of the pair being filled: the name up to the '=', then the value. It
    // stays valid when `current` is moved from and reset, since the object itself stays in place.
    std::string* part = &current.name;
    bool sawEquals = false;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\') {
            // The character after a backslash is taken as it is, so an escaped ';' or '=' does not
            // split. A backslash that ends the field has nothing to escape and fails the whole
            // field.
            if (++i == field.size()) return std::nullopt;
            *part += field[i];
        } else if (c == '=') {
            if (sawEquals) return std::nullopt;
            sawEquals = true;
            part = &current.value;
        } else if (c == ';') {
            // A pair must have had its '=' before it closes: "a=1;b=2" gives two values, "a;b=2"
            // gives nothing.
            if (!sawEquals) return std::nullopt;
            values.push_back(std::move(current));
            current = {};
            part = &current.name;
            sawEquals = false;
        } else {
            *part += c;
        }
    }
    // The last pair has no ';' after it and is stored here. A trailing ';', as in "a=1;", leaves
    // an empty pair with no '=' and is refused.
    if (!sawEquals) return std::nullopt;
    values.push_back(std::move(current));
    return values;
}

std::optional<Outcome> ParseOutcome(const std::string& text) {
    if (text == kConfirmed) return Outcome::Confirmed;
    if (text == kRefused) return Outcome::Refused;
    return std::nullopt;
}

}  // namespace

std::string Header() { return std::string(kHeaderBefore) + ",Исполнитель,Метка,Газ\n"; }

bool IsHeader(std::string_view line) {
    // A line taken from a file with CRLF endings can still carry the '\r'.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Header ends in a line break that the given line lacks, so the last character is cut off. The
    // temporary string behind the view lives only to the end of this expression; the view must not
    // be kept.
    return line == kHeaderBefore || line == std::string_view(Header()).substr(0, Header().size() - 1);
}

const char* OutcomeText(Outcome outcome) { return outcome == Outcome::Confirmed ? kConfirmed : kRefused; }

// Read by people only (the record's window and report), so in the tool's language; the
// stored fields stay as they were written.
std::string OutcomeAndWhy(const Entry& entry) {
    const std::string outcome = language::Tr(OutcomeText(entry.outcome));
    return entry.detail.empty() ? outcome : outcome + ": " + language::Tr(entry.detail);
}

std::string ValueText(const Value& value) {
    // Names the procedures join from a point's or register's number and fixed pieces.
    const std::string exact = language::Tr(value.name);
    // A name that Tr returns unchanged is tried again by its fixed pieces, since one with a number
    // inside, such as "Регистр 5", is put together when it is recorded.
    const std::string name =
        exact != value.name
            ? exact
            : language::TrPieces(value.name, {"Точка ", ": код канала ", "Регистр ", "концентрация, % НКПР"});
    return name + " = " + value.value;
}

// For display only: nothing is escaped, so a ';' inside a value cannot be told from a separator
// and the text cannot be parsed back.
std::string ValuesText(const std::vector<Value>& values) {
    std::string text;
    for (const Value& value : values) text += (text.empty() ? "" : "; ") + ValueText(value);
    return text;
}

std::string Line(const Entry& e) {
    return csv::quoted::Line({e.time, e.unit, e.via, e.procedure, ValuesField(e.before), ValuesField(e.after),
                              OutcomeText(e.outcome), e.detail, e.engineer, e.tag, ValuesField(e.gas)});
}

std::optional<Entry> Parse(std::string_view line) {
    // Compiled once, at the first call. It checks the places of the digits, not their ranges, and
    // so guarantees the fixed positions from which the certificate cuts the day and the hour.
    static const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)");
    const auto fields = csv::quoted::Fields(line);
    // Only the two known lengths pass, which also makes the indexes up to f[7] below valid.
    if (!fields || (fields->size() != kFields && fields->size() != kFieldsBefore)) return std::nullopt;
    const auto& f = *fields;
    if (!std::regex_match(f[0], stamp) || f[3].empty()) return std::nullopt;
    auto before = ParseValues(f[4]);
    auto after = ParseValues(f[5]);
    const auto outcome = ParseOutcome(f[6]);
    if (!before || !after || !outcome) return std::nullopt;
    // Filled by position, so the order of Entry's members matters here; engineer, tag and gas stay
    // empty until set below.
    Entry entry{f[0], f[1], f[2], f[3], std::move(*before), std::move(*after), *outcome, f[7]};
    if (f.size() == kFieldsBefore) return entry;
    // Read only after the shorter form has returned, because a line of eight fields has no f[10].
    auto gas = ParseValues(f[10]);
    if (!gas) return std::nullopt;
    entry.engineer = f[8];
    entry.tag = f[9];
    entry.gas = std::move(*gas);
    return entry;
}

}  // namespace kalvio::journal::entry_text
