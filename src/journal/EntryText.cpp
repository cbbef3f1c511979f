#include "journal/EntryText.h"

#include "language/Language.h"

#include <regex>
#include <vector>

namespace kalvio::journal::entry_text {

namespace {

constexpr const char* kConfirmed = "Подтверждено";
constexpr const char* kRefused = "Отказ";
constexpr std::size_t kFields = 8;

// A line break inside a value would split the entry; a tab or other control
// character would only confuse a spreadsheet.
std::string WithoutControls(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return out;
}

std::string Quoted(std::string_view text) {
    std::string field = WithoutControls(text);
    if (field.find_first_of(",\"") == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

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
    std::string* part = &current.name;
    bool sawEquals = false;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\') {
            if (++i == field.size()) return std::nullopt;
            *part += field[i];
        } else if (c == '=') {
            if (sawEquals) return std::nullopt;
            sawEquals = true;
            part = &current.value;
        } else if (c == ';') {
            if (!sawEquals) return std::nullopt;
            values.push_back(std::move(current));
            current = {};
            part = &current.name;
            sawEquals = false;
        } else {
            *part += c;
        }
    }
    if (!sawEquals) return std::nullopt;
    values.push_back(std::move(current));
    return values;
}

// The fields of one RFC 4180 line; nothing when a quote is left open or stray.
std::optional<std::vector<std::string>> SplitFields(std::string_view line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    bool wasQuoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        std::string& field = fields.back();
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == ',') {
            fields.emplace_back();
            wasQuoted = false;
        } else if (c == '"') {
            if (!field.empty() || wasQuoted) return std::nullopt;
            quoted = wasQuoted = true;
        } else {
            if (wasQuoted) return std::nullopt;
            field += c;
        }
    }
    if (quoted) return std::nullopt;
    return fields;
}

std::optional<Outcome> ParseOutcome(const std::string& text) {
    if (text == kConfirmed) return Outcome::Confirmed;
    if (text == kRefused) return Outcome::Refused;
    return std::nullopt;
}

}  // namespace

std::string Header() { return "Время,Прибор,Связь,Процедура,До,После,Итог,Примечание\n"; }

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
    const std::string name =
        exact != value.name
            ? exact
            : language::TrPieces(value.name, {"Точка ", ": код канала ", "Регистр ", "концентрация, % НКПР"});
    return name + " = " + value.value;
}

std::string ValuesText(const std::vector<Value>& values) {
    std::string text;
    for (const Value& value : values) text += (text.empty() ? "" : "; ") + ValueText(value);
    return text;
}

std::string Line(const Entry& e) {
    const std::string fields[kFields] = {
        e.time,  e.unit, e.via, e.procedure, ValuesField(e.before), ValuesField(e.after), OutcomeText(e.outcome),
        e.detail};
    std::string line;
    for (const std::string& field : fields) {
        if (!line.empty()) line += ',';
        line += Quoted(field);
    }
    return line + '\n';
}

std::optional<Entry> Parse(std::string_view line) {
    static const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)");
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto fields = SplitFields(line);
    if (!fields || fields->size() != kFields) return std::nullopt;
    const auto& f = *fields;
    if (!std::regex_match(f[0], stamp) || f[3].empty()) return std::nullopt;
    auto before = ParseValues(f[4]);
    auto after = ParseValues(f[5]);
    const auto outcome = ParseOutcome(f[6]);
    if (!before || !after || !outcome) return std::nullopt;
    return Entry{f[0], f[1], f[2], f[3], std::move(*before), std::move(*after), *outcome, f[7]};
}

}  // namespace kalvio::journal::entry_text
