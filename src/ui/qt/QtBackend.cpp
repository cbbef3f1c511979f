/*
 * Runs model dialogs, file choosers and message boxes through Qt on the window thread. RunModal
 * keeps the open windows stacked in windows_, and the top one is the parent for nested dialogs
 * and, when Qt has no active modal widget, for choosers and message boxes. Show may be called from
 * another thread: it queues the box to the window thread and waits for the answer, so the window
 * thread must keep handling events, in a dialog's loop or through PumpOnce.
 */
#include "ui/qt/QtBackend.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <future>
#include <thread>

#include "language/Language.h"
#include "ui/qt/DialogFont.h"
#include "ui/qt/DialogWindow.h"
#include "ui/qt/PdfDocument.h"
#include "ui/Dialog.h"
#include "ui/ResourceProvider.h"

namespace kalvio::qt {

using platform::MessageAnswer;
using platform::MessageButtons;

QtBackend::QtBackend() = default;

QtBackend::~QtBackend() = default;

ui::BaseUnits QtBackend::UnitsFor(const ui::DialogTemplate& dialogTemplate) { return MeasureBaseUnits(dialogTemplate); }

DialogWindow* QtBackend::TopWindow() const { return windows_.empty() ? nullptr : windows_.back(); }

int QtBackend::RunModal(ui::Dialog& dialog) {
    dialog.BeginRun();
    DialogWindow window(dialog, TopWindow() ? static_cast<QWidget*>(TopWindow()) : QApplication::activeModalWidget());
    // On the stack before DeliverInit, so a dialog opened from there gets this window as its
    // parent.
    windows_.push_back(&window);
    dialog.DeliverInit();
    window.Sync();
    // A dialog that ended during DeliverInit or the sync never enters its event loop, but still
    // goes through the pop and FinishRun below.
    if (!dialog.Ended()) {
        // An end requested while the loop starts is seen as soon as it runs.
        QTimer::singleShot(0, &window, [&window] { window.Sync(); });
        window.exec();
    }
    windows_.pop_back();
    dialog.FinishRun();
    return dialog.Result();
}

bool QtBackend::PumpOnce(std::chrono::milliseconds upTo) {
    // Hand-overs from workers (control updates, message boxes) and the user's input:
    // input kept back would run the moment the wait ends, as if given then.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Sleeps the full time even if events arrive meanwhile: with upTo at 50 ms, a click just after
    // processEvents waits about 50 ms for the next call.
    std::this_thread::sleep_for(upTo);
    return true;
}

std::optional<std::filesystem::path> QtBackend::ChoosePath(const ui::PathRequest& request) {
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) parent = TopWindow();
    const QString caption = QString::fromStdString(language::Tr(request.caption));
    const QString start = QString::fromStdString(request.start.string());
    const QString filter = QString::fromStdString(language::Tr(request.filter));
    const QString chosen = request.kind == ui::PathRequest::Kind::Folder
                               ? QFileDialog::getExistingDirectory(parent, caption, start)
                           : request.kind == ui::PathRequest::Kind::OpenFile
                               ? QFileDialog::getOpenFileName(parent, caption, start, filter)
                               : QFileDialog::getSaveFileName(parent, caption, start, filter);
    // Qt returns an empty string when the user cancels.
    if (chosen.isEmpty()) return std::nullopt;
    return std::filesystem::path(chosen.toStdString());
}

int QtBackend::WritePdf(const std::string& html, const std::filesystem::path& file) { return qt::WritePdf(html, file); }

MessageAnswer QtBackend::ShowHere(const std::string& text, MessageButtons buttons, platform::MessageKind kind) {
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) parent = TopWindow();
    const bool okCancel = buttons == MessageButtons::OkCancel;
    const QMessageBox::Icon icon = kind == platform::MessageKind::Information ? QMessageBox::Information
                                   : kind == platform::MessageKind::Question  ? QMessageBox::Question
                                                                              : QMessageBox::Warning;
    QMessageBox box(icon, QString::fromStdString(ui::ApplicationTitle()), QString::fromStdString(text),
                    okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, parent);
    box.setDefaultButton(QMessageBox::Ok);
    // Escape or closing the box counts as Cancel where that button exists, otherwise as Ok.
    box.setEscapeButton(okCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    const MessageAnswer answer = box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    // The window the box covered repaints once the handler that asked for it has returned.
    if (DialogWindow* uncovered = TopWindow())
        QMetaObject::invokeMethod(
            uncovered, [uncovered] { uncovered->Repaint(); }, Qt::QueuedConnection);
    return answer;
}

MessageAnswer QtBackend::Show(const std::string& text, MessageButtons buttons, platform::MessageKind kind) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        // The window thread is gone: nobody can answer.
        std::fprintf(stderr, "kalvio: %s\n", text.c_str());
        return MessageAnswer::Ok;
    }
    // Queuing from the window thread itself would deadlock: it would block in get() and never
    // reach the queued call.
    if (QThread::currentThread() == app->thread()) return ShowHere(text, buttons, kind);
    std::promise<MessageAnswer> answered;
    std::future<MessageAnswer> answer = answered.get_future();
    // The lambda borrows the promise from this stack frame, which the get() below keeps in place
    // until the answer is set; the text is copied.
    QMetaObject::invokeMethod(
        app, [this, &answered, text, buttons, kind] { answered.set_value(ShowHere(text, buttons, kind)); },
        Qt::QueuedConnection);
    return answer.get();
}

}  // namespace kalvio::qt
