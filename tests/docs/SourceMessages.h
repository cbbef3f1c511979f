#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kalvio::test {

// A message box's text as the sources build it: the fixed parts, in order (a placeholder
// such as a file name or an error falls between them), and where the call is.
struct SourceMessage {
    std::vector<std::string> parts;
    std::string where;  // file:line of the call
};

// Every text handed to the tool's message box (platform::ShowMessage) in the sources under
// `root`: literals in the call, the named constants it uses (also through a local variable
// chosen from constants), and the literals of the text-building functions it calls; plus
// the link's own failure texts, which reach the box through the link's queue.
std::vector<SourceMessage> MessagesInSources(const std::filesystem::path& root);

}  // namespace kalvio::test
