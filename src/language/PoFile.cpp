/*
 * Converts PO text to entries and back. The parser goes line by line: a keyword line opens a
 * field, a bare string extends the field opened last, and a blank line, or a comment once a msgid
 * was read, closes the entry. The first malformed line stops it with a line number and a reason.
 * The writer escapes the same five characters the reader unescapes, so texts holding them survive
 * the round trip.
 */
#include "language/PoFile.h"

#include <sstream>

namespace kalvio::language {

namespace {

// The field a continuation string is added to; with None such a string is an error.
enum class Field { None, Context, Id, Text };

// The string between the quotes of `line` from `from`, unescaped; false when it is not one.
bool ReadQuoted(const std::string& line, std::size_t from, std::string& out) {
    from = line.find_first_not_of(' ', from);
    if (from == std::string::npos || line[from] != '"') return false;
    std::size_t i = from + 1;
    for (; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\') {
            out += line[i];
            continue;
        }
        // A backslash that ends the line has nothing to escape, and reading on would pass the end
        // of the string.
        if (++i == line.size()) return false;
        switch (line[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            default: return false;
        }
    }
    // The loop also stops at the end of the line, so the closing quote is checked here; after it
    // only spaces may follow.
    return i < line.size() && line.find_first_not_of(' ', i + 1) == std::string::npos;
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            default: out += c;
        }
    }
    return out;
}

// A text whose only line break is its last character stays on one line. "a\nb" becomes an empty
// string after the keyword, then "a\n" and "b" on lines of their own.
void WriteField(std::ostringstream& out, const char* keyword, const std::string& text) {
    const std::size_t firstBreak = text.find('\n');
    if (firstBreak == std::string::npos || firstBreak + 1 == text.size()) {
        out << keyword << " \"" << Escaped(text) << "\"\n";
        return;
    }
    out << keyword << " \"\"\n";
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        out << '"' << Escaped(text.substr(start, next - start)) << "\"\n";
        start = next;
    }
}

}  // namespace

PoParse ParsePo(const std::string& text) {
    PoParse result;
    PoEntry entry;
    Field field = Field::None;
    // Flags rather than the texts tell what was read, because an empty msgid (the header) and an
    // empty msgstr (not translated) are both valid.
    bool hasId = false, hasText = false;
    // Entries closed before the error stay in the result; the one being read is not among them.
    const auto fail = [&](int line, const char* why) {
        result.error = why;
        result.errorLine = line;
        return result;
    };
    // Without a msgid the collected comments and context are dropped. The reset is needed after
    // the move, which leaves the entry's contents unspecified.
    const auto finish = [&] {
        if (hasId) result.entries.push_back(std::move(entry));
        entry = PoEntry{};
        field = Field::None;
        hasId = hasText = false;
    };
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(' ') == std::string::npos) {
            if (hasId && !hasText) return fail(number, "msgid without msgstr");
            finish();
            continue;
        }
        if (line[0] == '#') {
            // Comments stand above their entry, so one that comes after a msgid belongs to the
            // next entry, even with no blank line between.
            if (hasId) {
                if (!hasText) return fail(number, "msgid without msgstr");
                finish();
            }
            entry.comments.push_back(line);
            continue;
        }
        std::string value;
        if (line[0] == '"') {
            if (field == Field::None || !ReadQuoted(line, 0, value)) return fail(number, "stray or broken string");
            (field == Field::Context ? entry.context : field == Field::Id ? entry.id : entry.text) += value;
            continue;
        }
        const std::size_t blank = line.find(' ');
        const std::string keyword = line.substr(0, blank);
        if (blank == std::string::npos || !ReadQuoted(line, blank, value)) return fail(number, "broken line");
        // The order is fixed: msgctxt before msgid, msgid before msgstr, none of them twice. A
        // repeated msgid with no blank line or comment before it ends up as an unexpected keyword.
        if (keyword == "msgctxt" && !hasId && entry.context.empty()) {
            field = Field::Context;
            entry.context = value;
        } else if (keyword == "msgid" && !hasId) {
            field = Field::Id;
            entry.id = value;
            hasId = true;
        } else if (keyword == "msgstr" && hasId && !hasText) {
            field = Field::Text;
            entry.text = value;
            hasText = true;
        } else if (keyword == "msgid_plural" || keyword.rfind("msgstr[", 0) == 0) {
            return fail(number, "plural forms are not used by this tool");
        } else {
            return fail(number, "unexpected keyword");
        }
    }
    // The last entry may end with the file instead of a blank line, so the same check is made once
    // more.
    if (hasId && !hasText) return fail(number, "msgid without msgstr");
    finish();  // comments after the last entry (obsolete ones, "#~") belong to none

    return result;
}

std::string WritePo(const std::vector<PoEntry>& entries) {
    std::ostringstream out;
    bool first = true;
    for (const PoEntry& entry : entries) {
        // The blank line goes between entries, not after the last.
        if (!first) out << '\n';
        first = false;
        for (const std::string& comment : entry.comments) out << comment << '\n';
        if (!entry.context.empty()) WriteField(out, "msgctxt", entry.context);
        WriteField(out, "msgid", entry.id);
        WriteField(out, "msgstr", entry.text);
    }
    return out.str();
}

}  // namespace kalvio::language
