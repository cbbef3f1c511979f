#include "ui/qt/QtApplication.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "ui/qt/ImageConvert.h"
#include "ui/qt/QtBackend.h"

namespace kalvio::qt {

int RunQtApplication(int& argc, char** argv, const ui::Image& icon, const std::function<int()>& body) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Kalvio");
    QApplication::setOrganizationName("Morvel");
    // Lets the desktop match the windows to the installed desktop entry and its icon.
    QApplication::setDesktopFileName("kalvio");
    if (!icon.Empty()) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ToQImage(icon))));
    QtBackend backend;
    return body();
}

}  // namespace kalvio::qt
