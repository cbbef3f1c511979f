#pragma once
#include <windows.h>

#include <filesystem>
#include <optional>

#include "ui/Backend.h"

namespace kalvio::win32ui {

// The system's own folder browser or save-file dialog over `owner`; none when cancelled.
std::optional<std::filesystem::path> ChoosePathIn(HWND owner, const ui::PathRequest& request);

}  // namespace kalvio::win32ui
