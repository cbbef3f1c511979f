/*
 * Converts pictures between the model's image type and Qt's QImage.
 */
#pragma once
#include <QImage>

#include "ui/Image.h"

namespace kalvio::qt {

QImage ToQImage(const ui::Image& image);
ui::Image FromQImage(const QImage& image);

}  // namespace kalvio::qt
