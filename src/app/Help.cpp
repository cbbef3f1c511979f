#include "app/Help.h"

#include <system_error>
#include <vector>

#include "app/DocumentOpener.h"
#include "platform/MessageSink.h"
#include "platform/Process.h"

namespace kalvio::app {

namespace {

bool IsFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::optional<std::filesystem::path> FindHelpDocument() {
    if (IsFile(kHelpFile)) return std::filesystem::absolute(kHelpFile);
    std::vector<std::filesystem::path> guides = {kHelpGuide};
    if (const std::filesystem::path programDir = platform::ProgramDirectory(); !programDir.empty()) {
        guides.push_back(programDir / kHelpGuide);
        guides.push_back(programDir / ".." / "share" / "doc" / "kalvio" / kHelpGuide);
    }
    for (const auto& guide : guides)
        if (IsFile(guide)) return std::filesystem::absolute(guide).lexically_normal();
    return std::nullopt;
}

void OpenHelp() {
    const auto document = FindHelpDocument();
    if (!document || !CurrentDocumentOpener().Open(*document)) platform::ShowMessage("Приложение не найдено");
}

}  // namespace kalvio::app
