#pragma once
#include <filesystem>

namespace kalvio::platform {

// Where the tool keeps what the user made with it (the service record):
// $KALVIO_DATA_HOME, which lets tests and scripts move it, else the system's place for
// a user's own data ($XDG_DATA_HOME or ~/.local/share; %LOCALAPPDATA% on Windows).
std::filesystem::path DataRoot();

// Where a file the user saves goes until they name another folder: their Documents folder
// on Windows (never the working folder, which is Program Files once installed), the home
// folder elsewhere.
std::filesystem::path DocumentsRoot();

}  // namespace kalvio::platform
