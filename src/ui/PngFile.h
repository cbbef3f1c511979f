#pragma once
#include <filesystem>

#include "ui/Image.h"

namespace kalvio::ui {

// Writes `image` as a PNG file. The file is replaced only once the whole picture is
// on disk, so a failed save (a full disk) leaves an earlier file of that name intact.
// 0 on success, else the errno of the failed step.
int SavePng(const Image& image, const std::filesystem::path& path);

}  // namespace kalvio::ui
