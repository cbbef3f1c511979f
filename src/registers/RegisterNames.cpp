/*
 * Finds a names file in a list of folders and picks out the names of a run of registers by line
 * number. The file is read from its first line, one bounded line at a time, and only the wanted
 * lines are converted to UTF-8.
 */
#include "registers/RegisterNames.h"

#include <fstream>

#include "platform/Cp1251.h"
#include "platform/Process.h"

namespace kalvio::registers {

namespace {

// One line without its end (LF or CR LF), at most kMaxNameBytes of it kept. False at the
// end of the file.
bool ReadBoundedLine(std::istream& in, std::string& line) {
    line.clear();
    // Tells an empty line, which still counts as a register without a name, from the end of the
    // file.
    bool any = false;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        any = true;
        if (c == '\n') break;
        // Bytes past the limit are read but not kept, so the next call starts at the next line and
        // the numbering holds.
        if (line.size() <= kMaxNameBytes) line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxNameBytes) line.resize(kMaxNameBytes);
    return any;
}

}  // namespace

std::vector<std::filesystem::path> DefaultNameFolders() {
    std::vector<std::filesystem::path> folders = {std::filesystem::current_path()};
    if (auto program = platform::ProgramDirectory(); !program.empty()) folders.push_back(program);
    return folders;
}

std::optional<std::vector<std::string>> LoadRegisterNames(const std::vector<std::filesystem::path>& folders,
                                                          const std::string& fileName, int start, int count) {
    for (const auto& folder : folders) {
        std::error_code ec;
        const auto path = folder / fileName;
        // With the error code, a folder that cannot be examined is passed over instead of
        // throwing.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        std::vector<std::string> names(static_cast<std::size_t>(count));
        std::string line;
        for (int number = 1; number < start + count && ReadBoundedLine(in, line); ++number)
            if (number >= start) names[static_cast<std::size_t>(number - start)] = platform::Cp1251ToUtf8(line);
        return names;
    }
    return std::nullopt;
}

}  // namespace kalvio::registers
