/*
 * Paints the stored image from the top-left corner, or a thin black outline when there is no image
 * and the area is framed.
 */
#include "platform/qt/ImageArea.h"

#include <QPainter>

namespace kalvio::qt {

ImageArea::ImageArea(bool framed, QWidget* parent) : QWidget(parent), framed_(framed) {
    // Clicks on the picture go to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageArea::SetImage(QImage image) {
    image_ = std::move(image);
    update();
}

void ImageArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!image_.isNull()) {
        painter.drawImage(0, 0, image_);
    } else if (framed_) {
        painter.setPen(Qt::black);
        // The outline is drawn one pixel past the rectangle's width and height, so both shrink by
        // one to keep the right and bottom edges visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace kalvio::qt
