#pragma once
#include <QApplication>
#include <QTimer>
#include <functional>

#include "ui/qt/DialogWindow.h"
#include "ui/qt/QtBackend.h"

namespace kalvio::test {

// Runs `action` on the window thread as soon as the event loop turns, with the innermost
// dialog window; used to act inside a modal run or a message box.
inline void WhenOpen(qt::QtBackend& backend, std::function<void(qt::DialogWindow&)> action) {
    QTimer::singleShot(0, qApp, [&backend, action = std::move(action)] { action(*backend.TopWindow()); });
}

// Runs `action` with the active modal widget (a message box) once it is up.
inline void WhenModal(std::function<void(QWidget&)> action) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || dynamic_cast<qt::DialogWindow*>(modal)) return;
        timer->stop();
        timer->deleteLater();
        action(*modal);
    });
    timer->start(5);
}

template <class W>
W* WidgetOf(qt::DialogWindow& window, int id) {
    return dynamic_cast<W*>(window.ControlWidget(id));
}

}  // namespace kalvio::test
