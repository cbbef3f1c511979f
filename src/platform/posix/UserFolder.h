#pragma once
#include <filesystem>

namespace kalvio::platform {

// $<own>, else $<xdg>, else ~/<underHome>: the tool's own variable lets tests and
// scripts move one folder without moving every program's.
std::filesystem::path UserFolder(const char* own, const char* xdg, const char* underHome);

}  // namespace kalvio::platform
