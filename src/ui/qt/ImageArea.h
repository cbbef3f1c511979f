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
    // A sunken edge around the picture, as a picture control with a client edge has.
    void SetSunken(bool sunken);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool framed_;
    bool sunken_ = false;
    QImage image_;
};

// A group box drawn as the platform draws it: a frame whose top edge runs through the
// middle of the title, so controls placed close under the title keep their room.
class GroupFrame : public QWidget {
public:
    explicit GroupFrame(QWidget* parent);
    void SetTitle(const QString& title);
    const QString& Title() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
};

}  // namespace kalvio::qt
