/*
 * Paints two passive widgets, an image area and a titled group frame, that let mouse events
 * through to what lies beneath them. The setters store new state and request a repaint with
 * update(); paintEvent then draws from the stored state alone.
 */
#include "ui/qt/ImageArea.h"

#include <QPainter>

namespace kalvio::qt {

ImageArea::ImageArea(bool framed, QWidget* parent) : QWidget(parent), framed_(framed) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageArea::SetImage(QImage image) {
    image_ = std::move(image);
    update();
}

void ImageArea::SetSunken(bool sunken) {
    if (sunken_ == sunken) return;
    sunken_ = sunken;
    update();
}

void ImageArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!image_.isNull()) {
        painter.drawImage(0, 0, image_);
        if (sunken_) {
            const QRect edge = rect().adjusted(0, 0, -1, -1);
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawLine(edge.topLeft(), edge.topRight());
            painter.drawLine(edge.topLeft(), edge.bottomLeft());
            painter.setPen(palette().color(QPalette::Light));
            painter.drawLine(edge.bottomLeft(), edge.bottomRight());
            painter.drawLine(edge.topRight(), edge.bottomRight());
        }
    } else if (framed_) {
        painter.setPen(Qt::black);
        // The one-pixel outline extends one past the rectangle's size, so a 100 by 40 widget
        // passes 99 by 39 to keep its right and bottom edges visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

GroupFrame::GroupFrame(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void GroupFrame::SetTitle(const QString& title) {
    title_ = title;
    update();
}

void GroupFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    // With a font height of 16 the frame's top line lies at y = 8, halfway down the title.
    const int top = metrics.height() / 2;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(QRect(0, top, width() - 1, height() - top - 1));
    if (title_.isEmpty()) return;
    const QRect text(6, 0, metrics.horizontalAdvance(title_) + 4, metrics.height());
    // Covers the frame's top line behind the title, which would otherwise run through the letters.
    painter.fillRect(text, palette().color(QPalette::Window));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text, Qt::AlignCenter, title_);
}

}  // namespace kalvio::qt
