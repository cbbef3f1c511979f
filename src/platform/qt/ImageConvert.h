/*
 * Converts pictures between the dialog model's image type and Qt's, both ways.
 */
#pragma once
#include <QImage>

#include "platform/ui/Image.h"

namespace kalvio::qt {

QImage ToQImage(const ui::Image& image);
ui::Image FromQImage(const QImage& image);

}  // namespace kalvio::qt
