#pragma once
#include <filesystem>

namespace kalvio::platform {

// $<own>, else $<xdg>, else ~/<underHome>: the tool's own variable lets tests and
// scripts move one folder without moving every program's.
std::filesystem::path UserFolder(const char* own, const char* xdg, const char* underHome);

// Where the tool keeps what the user made with it (the service record):
// $KALVIO_DATA_HOME, else $XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path DataRoot();

}  // namespace kalvio::platform
