#pragma once
#include <string>
#include <vector>

namespace kalvio::language {

// One entry of a gettext PO file: the Russian text (msgid), its translation (msgstr) and
// the lines of comments above it ("#: where", "#. note", "#, flags"), kept as written.
struct PoEntry {
    std::vector<std::string> comments;
    std::string context;  // msgctxt, empty for none
    std::string id;
    std::string text;
    friend bool operator==(const PoEntry&, const PoEntry&) = default;
};

struct PoParse {
    std::vector<PoEntry> entries;  // the header (empty msgid) first when the file has one
    std::string error;             // empty when the whole file was read
    int errorLine = 0;
};

// Reads the subset of the format translators' tools write: comments, msgctxt, msgid and
// msgstr with continuation strings and C escapes. Plural forms are refused, not guessed;
// comments after the last entry (the obsolete ones tools keep there) are dropped.
PoParse ParsePo(const std::string& text);
// Writes entries the way ParsePo reads them, one string per line as msgmerge does for
// texts with line breaks, so that a file read and written again is byte for byte the same.
std::string WritePo(const std::vector<PoEntry>& entries);

}  // namespace kalvio::language
