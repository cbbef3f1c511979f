#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kalvio::registers {

// A names file holds one register name a line, in the Windows Cyrillic code page: line N
// names browser register N. Longer lines are cut to this many bytes.
constexpr std::size_t kMaxNameBytes = 200;

// Where names files are looked for, in order: the working directory (an engineer's own
// file), then the folder of the program (the file shipped with it).
std::vector<std::filesystem::path> DefaultNameFolders();

// The names of browser registers start..start+count-1, as UTF-8, from `fileName` in the
// first of `folders` that has it; a register past the file's end gets "". Reads no line
// beyond the last one asked for. Empty when no folder has a readable file.
std::optional<std::vector<std::string>> LoadRegisterNames(const std::vector<std::filesystem::path>& folders,
                                                          const std::string& fileName, int start, int count);

}  // namespace kalvio::registers
