#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace kalvio::platform {

// A path as the tool's own text, UTF-8, and back: on Windows a path's narrow form is the
// ANSI code page, which cannot hold every name a user's folder may carry.
inline std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

inline std::filesystem::path TextPath(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace kalvio::platform
