#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "journal/Entry.h"

// An entry as one line of a month's file: RFC 4180 fields, quoted where needed, so a
// spreadsheet opens the record too. A line holds no line break, whatever the values
// hold: a line that ends in one is a whole entry.
namespace kalvio::journal::entry_text {

// The first line of every file, naming the fields.
std::string Header();
// The entry's line, ended by a line break.
std::string Line(const Entry& entry);
// The entry a line (without its line break) holds; nothing for the header and for a
// damaged line.
std::optional<Entry> Parse(std::string_view line);

// The outcome as shown and stored.
const char* OutcomeText(Outcome outcome);

}  // namespace kalvio::journal::entry_text
