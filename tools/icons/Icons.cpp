// Writes the program's icon as PNG files at the sizes desktops ask for, drawn at each
// size (not scaled), into <folder>/<n>x<n>/apps/kalvio.png.
#include <QDir>
#include <QImage>
#include <cstdio>

#include "ui/qt/ImageConvert.h"
#include "resources/Resources.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: kalvio-icons <folder>\n", stderr);
        return 2;
    }
    for (int size : kalvio::resources::kApplicationIconSizes) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        const QImage icon = kalvio::qt::ToQImage(kalvio::resources::ApplicationIcon(size));
        if (!QDir().mkpath(folder) || !icon.save(folder + QStringLiteral("/kalvio.png"))) {
            std::fprintf(stderr, "kalvio-icons: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
