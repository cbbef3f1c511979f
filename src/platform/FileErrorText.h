#pragma once
#include <string>

namespace kalvio::platform {

// Why a file could not be written, in the user's words: what an engineer can act on
// (a full disk, a folder pulled away with its stick) rather than an error number.
std::string FileErrorText(int error);

}  // namespace kalvio::platform
