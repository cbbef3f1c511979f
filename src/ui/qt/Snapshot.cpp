/*
 * Makes a dialog's picture by showing its window briefly, grabbing its contents and painting a
 * caption bar above them, since a widget grab leaves out the title bar the desktop draws.
 */
#include "ui/qt/Snapshot.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

#include "ui/qt/DialogWindow.h"

namespace kalvio::qt {

QImage RenderDialog(ui::Dialog& dialog) {
    DialogWindow window(dialog, nullptr);
    window.show();
    QApplication::processEvents();
    const QImage body = window.grab().toImage();
    window.hide();

    QFont titleFont = window.font();
    titleFont.setBold(true);
    // A font height of 16 gives a bar of 24, which leaves a 16-pixel icon with 4 pixels above and
    // below.
    const int bar = QFontMetrics(titleFont).height() + 8;
    // On a scaled screen the grab holds device pixels; the picture keeps them all.
    const qreal scale = body.devicePixelRatio();
    const QSize logical = body.deviceIndependentSize().toSize();
    // A 400 by 300 body with a bar of 24 at scale 2 needs 800 by 648 device pixels.
    QImage shot(QSize(logical.width(), logical.height() + bar) * scale, QImage::Format_RGB32);
    shot.setDevicePixelRatio(scale);
    shot.fill(QColor(60, 90, 150));
    QPainter painter(&shot);
    int textLeft = 6;
    if (!window.windowIcon().isNull()) {
        painter.drawPixmap(4, 4, window.windowIcon().pixmap(bar - 8, bar - 8));
        textLeft = bar;
    }
    painter.setPen(Qt::white);
    painter.setFont(titleFont);
    painter.drawText(QRect(textLeft, 0, logical.width() - textLeft, bar), Qt::AlignVCenter | Qt::AlignLeft,
                     window.windowTitle());
    painter.drawImage(0, bar, body);
    return shot;
}

}  // namespace kalvio::qt
