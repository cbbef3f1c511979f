#pragma once
#include <QImage>
#include <QWidget>

namespace kalvio::qt {

// A picture, a lamp frame or an owner-drawn area: shows its image at the top-left corner,
// or a black frame when it is a frame without an image.
class ImageArea : public QWidget {
public:
    ImageArea(bool framed, QWidget* parent);
    void SetImage(QImage image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool framed_;
    QImage image_;
};

}  // namespace kalvio::qt
