#pragma once
#include <string>

#include "ui/Image.h"

namespace kalvio::sensor {

// Saving the concentration graph as a picture.
namespace graph_export {

inline constexpr const char* kCaption = "Сохранить график";
inline constexpr const char* kFilter = "PNG (*.png)";
inline constexpr const char* kNotSaved = "График не сохранён: ";

// From the window thread: asks where, then writes `picture` (taken when the user
// asked, so the file shows the view they saw) as PNG; a failure is said plainly.
void Save(const kalvio::ui::Image& picture);

}  // namespace graph_export
}  // namespace kalvio::sensor
