/*
 * Writes and reads one CSV line whose fields may hold commas and quotes. Writing blanks the
 * control characters first and then quotes where needed. Reading walks the characters once, with
 * one flag for being inside quotes and one for a field whose quotes have closed, and refuses a
 * malformed line as a whole.
 */
#include "csv/QuotedFields.h"

namespace kalvio::csv::quoted {

namespace {

// A line break inside a value would split the line; a tab or other control character
// would only confuse a spreadsheet.
std::string WithoutControls(std::string_view text) {
    std::string out(text);
    // The cast matters where char is signed: bytes of UTF-8 letters from 0x80 up would be negative
    // and turn into blanks.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return out;
}

std::string Quoted(std::string_view text) {
    std::string field = WithoutControls(text);
    if (field.find_first_of(",\"") == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) {
        // A quote inside is doubled: 5" pipe becomes "5"" pipe".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace

std::string Line(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields) {
        if (!line.empty()) line += ',';
        line += Quoted(field);
    }
    return line + '\n';
}

std::optional<std::vector<std::string>> Fields(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Starts with one field, so an empty line gives one empty field, not none.
    std::vector<std::string> fields(1);
    bool quoted = false;
    bool wasQuoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Taken anew for each character, since emplace_back can move the fields.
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
            // After a closing quote only a comma or the end may follow: "a"b is refused.
            if (wasQuoted) return std::nullopt;
            field += c;
        }
    }
    if (quoted) return std::nullopt;
    return fields;
}

}  // namespace kalvio::csv::quoted
