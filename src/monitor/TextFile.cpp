#include "monitor/TextFile.h"

#include <cstring>

#include "platform/ReplaceFile.h"

namespace kalvio::monitor {

bool WriteLines(const std::string& path, const std::vector<std::string>& lines, std::string& error) {
    std::string text;
    for (const std::string& line : lines) text.append(line).push_back('\n');
    const platform::ReplaceOutcome outcome = platform::ReplaceFile(path, text, platform::FileAccess::Document);
    if (!outcome.Replaced()) error = std::strerror(outcome.error);
    return outcome.Replaced();
}

}  // namespace kalvio::monitor
