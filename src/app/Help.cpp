/*
 * Finds the first help document that exists and passes it to the current opener. A failed search
 * and a failed opening end in the same message.
 */
#include "app/Help.h"

#include <system_error>
#include <vector>

#include "app/DocumentOpener.h"
#include "language/Language.h"
#include "platform/MessageSink.h"
#include "platform/Process.h"

namespace kalvio::app {

namespace {

bool IsFile(const std::filesystem::path& path) {
    // With the error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::filesystem::path> FindGuide(const char* name) {
    std::vector<std::filesystem::path> guides = {name};
    if (const std::filesystem::path programDir = platform::ProgramDirectory(); !programDir.empty()) {
        guides.push_back(programDir / name);
        // For a program in /usr/bin this leads to /usr/share/doc/kalvio; the ".." is removed when
        // the path is normalised.
        guides.push_back(programDir / ".." / "share" / "doc" / "kalvio" / name);
    }
    for (const auto& guide : guides)
        if (IsFile(guide)) return std::filesystem::absolute(guide).lexically_normal();
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> FindHelpDocument() {
    if (language::Current() == language::Language::English)
        if (auto guide = FindGuide(kEnglishHelpGuide)) return guide;
    // Only the working directory is tried for this file, unlike the guides.
    if (IsFile(kHelpFile)) return std::filesystem::absolute(kHelpFile);
    return FindGuide(kHelpGuide);
}

void OpenHelp() {
    const auto document = FindHelpDocument();
    if (!document || !CurrentDocumentOpener().Open(*document)) platform::ShowMessage("Приложение не найдено");
}

}  // namespace kalvio::app
