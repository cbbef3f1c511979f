#pragma once
#include <string>
#include <vector>

#include "ui/Image.h"

namespace kalvio::resources {

// A Windows icon file (.ico) holding each image as an opaque 32-bit bitmap, so the
// system picks the size drawn for the place it shows the icon in, never a scaled one.
// Images must be square, 1 to 256 pixels a side.
std::string WindowsIconFile(const std::vector<ui::Image>& images);

}  // namespace kalvio::resources
