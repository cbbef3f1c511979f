/*
 * Copies pictures pixel by pixel between the model's image type and QImage, carrying red, green
 * and blue but no alpha.
 */
#include "ui/qt/ImageConvert.h"

namespace kalvio::qt {

QImage ToQImage(const ui::Image& image) {
    QImage out(image.Width(), image.Height(), QImage::Format_RGB32);
    for (int y = 0; y < image.Height(); ++y) {
        // Format_RGB32 keeps each pixel in one 32-bit QRgb, so a scan line can be written as an
        // array of them.
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image.Width(); ++x) {
            const ui::Rgb p = image.Pixel(x, y);
            line[x] = qRgb(p.r, p.g, p.b);
        }
    }
    return out;
}

ui::Image FromQImage(const QImage& image) {
    // Converting first lets the loop read any source format as QRgb, indexed ones too.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    ui::Image out(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            out.SetPixel(x, y,
                         {static_cast<std::uint8_t>(qRed(line[x])), static_cast<std::uint8_t>(qGreen(line[x])),
                          static_cast<std::uint8_t>(qBlue(line[x]))});
    }
    return out;
}

}  // namespace kalvio::qt
