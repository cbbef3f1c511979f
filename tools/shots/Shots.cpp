// Renders every registered dialog template, and the popups of its menu, to PNG files so
// that a person can look at what the renderer makes of them; beside each picture the
// controls' rectangles in client pixels (dialog-<id>.rects: a line a control in template
// order, index, id, left, top, right, bottom), as the Windows renderer's test writes them.
// With --pictures first, the pictures only: the user guide's, which the build draws;
// with --language en next, in English.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QMenu>
#include <QMenuBar>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "language/Language.h"
#include "ui/qt/DialogWindow.h"
#include "ui/qt/QtBackend.h"
#include "ui/qt/Snapshot.h"
#include "ui/ResourceProvider.h"

#include "resources/Resources.h"

namespace {

bool Save(const QImage& image, const QDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    if (image.save(path)) return true;
    std::fprintf(stderr, "kalvio-shots: cannot write %s\n", qPrintable(path));
    return false;
}

bool SaveRects(const kalvio::qt::DialogWindow& window, std::size_t count, const QDir& dir, int id) {
    QFile file(dir.filePath(QStringLiteral("dialog-%1.rects").arg(id)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QTextStream out(&file);
    for (std::size_t i = 0; i < count; ++i) {
        const QWidget* widget = window.WidgetAt(i);
        const QRect r = widget->geometry();
        out << i << ' ' << widget->objectName() << ' ' << r.left() << ' ' << r.top() << ' ' << r.left() + r.width()
            << ' ' << r.top() + r.height() << '\n';
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    kalvio::resources::InstallResources();
    kalvio::qt::QtBackend backend;

    const bool picturesOnly = argc > 1 && std::strcmp(argv[1], "--pictures") == 0;
    if (picturesOnly) --argc, ++argv;
    if (argc > 2 && std::strcmp(argv[1], "--language") == 0) {
        kalvio::language::SetCurrent(kalvio::language::FromCode(argv[2]));
        argc -= 2, argv += 2;
    }
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots"));
    if (!QDir().mkpath(dir.path())) return 1;
    const kalvio::ui::ResourceProvider provider = kalvio::ui::Resources();
    int written = 0;
    bool ok = true;
    for (int id : provider.dialogIds()) {
        kalvio::ui::Dialog dialog(provider.dialogTemplate(id));
        ok = Save(kalvio::qt::RenderDialog(dialog), dir, QStringLiteral("dialog-%1.png").arg(id)) && ok;
        ++written;
        kalvio::qt::DialogWindow window(dialog, nullptr);
        if (!picturesOnly) ok = SaveRects(window, dialog.ControlCount(), dir, id) && ok;
        if (!window.MenuBar()) continue;
        int popup = 0;
        for (QAction* action : window.MenuBar()->actions()) {
            if (!action->menu()) continue;
            action->menu()->adjustSize();
            ok = Save(action->menu()->grab().toImage(), dir,
                      QStringLiteral("dialog-%1-menu-%2.png").arg(id).arg(++popup)) &&
                 ok;
        }
    }
    std::printf("kalvio-shots: %d dialogs in %s\n", written, qPrintable(dir.absolutePath()));
    return ok && written > 0 ? 0 : 1;
}
