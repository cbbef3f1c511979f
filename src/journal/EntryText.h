#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/Entry.h"

// An entry as one line of a month's file: RFC 4180 fields, quoted where needed, so a
// spreadsheet opens the record too. A line holds no line break, whatever the values
// hold: a line that ends in one is a whole entry.
namespace kalvio::journal::entry_text {

// The first line of every file, naming the fields.
std::string Header();
// The entry's line, ended by a line break.
std::string Line(const Entry& entry);
// The first line of a file, as it is now or as files written before the last three
// fields had it.
bool IsHeader(std::string_view line);
// The entry a line (without its line break) holds; nothing for the header and for a
// damaged line.
std::optional<Entry> Parse(std::string_view line);

// The outcome as shown and stored.
const char* OutcomeText(Outcome outcome);
// The outcome with why the unit refused, as the window shows it and the report prints it.
std::string OutcomeAndWhy(const Entry& entry);
// One value as shown and printed: "Порог 1 = 10.5".
std::string ValueText(const Value& value);
// Values on one line: "Порог 1 = 10.5; Порог 2 = 20".
std::string ValuesText(const std::vector<Value>& values);

}  // namespace kalvio::journal::entry_text
