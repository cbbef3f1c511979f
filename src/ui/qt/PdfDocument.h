#pragma once
#include <filesystem>
#include <string>

namespace kalvio::qt {

// Lays `html` out on landscape A4 pages with Qt's text renderer and writes them to `file` as PDF,
// whole or not at all. Needs a QGuiApplication. 0, else errno.
int WritePdf(const std::string& html, const std::filesystem::path& file);

}  // namespace kalvio::qt
