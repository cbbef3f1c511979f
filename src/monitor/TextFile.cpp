/*
 * Joins the lines in memory into one text and hands it over in a single replace call, whose error
 * number becomes the message; `error` is left untouched when the file was replaced.
 */
#include "monitor/TextFile.h"

#include <cstring>

#include "platform/PathText.h"
#include "platform/ReplaceFile.h"
#include "csv/CsvText.h"

namespace kalvio::monitor {

bool WriteLines(const std::string& path, const std::vector<std::string>& lines, std::string& error) {
    std::string text = csv::text::kByteOrderMark;
    for (const std::string& line : lines) text.append(line).append("\r\n");
    const platform::ReplaceOutcome outcome =
        platform::ReplaceFile(platform::TextPath(path), text, platform::FileAccess::Document);
    if (!outcome.Replaced()) error = std::strerror(outcome.error);
    return outcome.Replaced();
}

}  // namespace kalvio::monitor
