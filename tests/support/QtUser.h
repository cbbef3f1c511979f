#pragma once
// What a user does to real windows, with real mouse and key events (links Qt6::Test).
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kalvio::test {

// Answers every message box with Enter once it has been open for `open`, recording its
// text, for as long as it lives.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(std::chrono::milliseconds open = std::chrono::milliseconds(0)) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, open] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            if (box != seen_) {
                seen_ = box;
                since_.start();
                texts.push_back(box->text().toStdString());
            }
            if (since_.elapsed() >= open.count()) QTest::keyClick(box, Qt::Key_Return);
        });
        timer->start(5);
    }
    std::vector<std::string> texts;

private:
    QMessageBox* seen_ = nullptr;
    QElapsedTimer since_;
};

// Serves the window until `done` holds; false after a bound, against a hang.
inline bool ServeUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 60000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Long enough for what an input caused (paints, queued handlers, syncs) to have happened.
inline void Settle() { QTest::qWait(40); }

// A user's typing: a mouse click into the field (an editable combo's own line), then
// select-all and the text as key presses, to wherever the keyboard focus really is.
inline void ClickAndType(QWidget* field, const std::string& text) {
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->isEditable()) field = combo->lineEdit();
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    Settle();
    QWidget* focused = QApplication::focusWidget();
    if (!focused) return;
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused, QString::fromStdString(text));
    Settle();
}

// A user's choice in a drop-down list: a click opens it, a click on the entry picks it.
// False when the list has no such entry, or the choice did not take.
inline bool ClickAndPick(QComboBox* combo, const std::string& entry) {
    const int row = combo->findText(QString::fromStdString(entry));
    if (row < 0) return false;
    QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
    // A user sees the list open before clicking into it; on a loaded machine that takes
    // a while.
    QAbstractItemView* list = combo->view();
    if (!QTest::qWaitFor([&] { return list->isVisible(); }, 10000)) return false;
    // A drop-down list that opens over its field takes a click that comes sooner for the
    // second half of a double click and ignores it; a user's second click comes later.
    QTest::qWait(QApplication::doubleClickInterval() + 40);
    const QRect at = list->visualRect(combo->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
    const bool picked = QTest::qWaitFor([&] { return combo->currentIndex() == row && !list->isVisible(); }, 10000);
    Settle();
    return picked;
}

}  // namespace kalvio::test
