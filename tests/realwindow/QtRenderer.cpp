// The renderer suite's user in real Qt windows: each step is done on the window thread
// with Qt's own mouse and key events. On an X server with xdotool at hand, input "by
// hand" goes through the X server, which queues it as it queues a hand's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <atomic>
#include <thread>
#include <type_traits>

#include "ChildProcess.h"
#include "ui/qt/DialogWindow.h"
#include "ui/qt/QtBackend.h"
#include "User.h"
#include "WaitFor.h"
#include "ui/ScriptedBackend.h"

namespace kalvio::test::renderer {
namespace {

using namespace std::chrono_literals;

// Runs `action` on the window thread and returns its result once it has run; a wait
// that serves the window (an exchange's) runs it too.
template <class Action>
auto OnWindow(Action action) {
    using Result = std::invoke_result_t<Action>;
    // A void action has no value to keep, and `Result{}` could not be declared for it, so the two
    // cases are split at compile time.
    if constexpr (std::is_void_v<Result>) {
        // The calling thread sleeps until the window thread has run the action. Called on the
        // window thread itself this would deadlock, so it belongs to the steps thread.
        QMetaObject::invokeMethod(qApp, action, Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        // The lambda may write into the caller's local because the caller stays blocked until it
        // has finished.
        QMetaObject::invokeMethod(
            qApp, [&] { result = action(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

// Runs `action` on the window thread once it gets to it, returning at once.
void Later(std::function<void()> action) { QMetaObject::invokeMethod(qApp, std::move(action), Qt::QueuedConnection); }

Qt::Key QtKey(Key key) {
    switch (key) {
        case Key::Tab: return Qt::Key_Tab;
        case Key::Return: return Qt::Key_Return;
        case Key::Escape: return Qt::Key_Escape;
    }
    return Qt::Key_unknown;
}

// These are the X key names that xdotool's `key` command takes.
const char* XKey(Key key) {
    switch (key) {
        case Key::Tab: return "Tab";
        case Key::Return: return "Return";
        case Key::Escape: return "Escape";
    }
    return "";
}

// QRect's own right() and bottom() name the last pixel inside, so the edges are computed instead:
// left 10 and width 100 give 110, not 109.
ui::Rect AsRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The methods are called on the steps thread and reach widgets in one of three ways: OnWindow
// waits for the result, Later queues the action and returns, and X sends input through the X
// server. Each action checks the window again when it runs, since it may have closed in between.
class QtWindowUser final : public User {
public:
    // An empty path is the switch for the "by hand" methods: without the xcb platform or the tool
    // they fall back to Qt's own events.
    explicit QtWindowUser(QPointer<qt::DialogWindow> window)
        : window_(std::move(window)),
          xdotool_(QGuiApplication::platformName() == "xcb" ? QStandardPaths::findExecutable("xdotool").toStdString()
                                                            : std::string()) {}

    // Returns only after the click's handlers have returned, so a click that starts a run holds
    // the steps until that run is over. ClickByHand does not wait this way.
    void Click(int id) override {
        OnWindow([&] { ClickOn(window_, id); });
    }
    void Type(const std::string& text) override {
        OnWindow([&] { TypeInto(window_, text); });
    }
    void Clear() override {
        OnWindow([&] {
            auto* line = qobject_cast<QLineEdit*>(Focus(window_));
            if (!line) return;
            QTest::keyClick(line, Qt::Key_End);
            // One Backspace for each character counted at the start: "2.5" takes three. The field
            // is emptied by keystrokes, as a user would do it, not by setting its text.
            for (auto shown = line->text().size(); shown > 0; --shown) QTest::keyClick(line, Qt::Key_Backspace);
        });
    }
    // What runs later holds the window, never this user, which may be gone by then.
    void Press(Key key) override {
        // Queued, not waited for: a key whose handling blocks or closes the dialog must not hold
        // the steps thread.
        Later([window = window_, key] {
            if (QWidget* w = Focus(window)) QTest::keyClick(w, QtKey(key));
        });
    }
    void PressRepeat(Key key) override {
        Later([window = window_, key] {
            // The last argument marks the press as auto-repeat, as from a key held down. It is
            // sent as a bare event, with no release after it.
            QKeyEvent repeat(QEvent::KeyPress, QtKey(key), Qt::NoModifier, QString(), true);
            if (QWidget* w = Focus(window)) QApplication::sendEvent(w, &repeat);
        });
    }
    void CloseBox() override {
        Later([window = window_] {
            if (window) window->close();
        });
    }
    void PutFocus(int id) override {
        OnWindow([&] {
            // QLineEdit selects its text by itself when focus arrives by Tab or a shortcut, but
            // not for this reason, so a selection seen afterwards has another cause.
            if (QWidget* w = Target(window_, id)) w->setFocus(Qt::OtherFocusReason);
        });
    }

    void ChooseMenuItem(int command) override {
        // The path holds the item texts from the bar down, such as {"File", "Open"}. It stays
        // empty for a command no item carries, and then nothing is clicked.
        const std::vector<std::string> path = OnWindow([&] {
            std::vector<std::string> texts;
            if (window_) PathTo(window_->Model().Menu().popups, command, texts);
            return texts;
        });
        if (path.empty()) return;
        OnWindow([&] {
            QMenuBar* bar = window_ ? window_->MenuBar() : nullptr;
            if (QAction* entry = bar ? Named(bar->actions(), path.front()) : nullptr)
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(entry).center());
        });
        // Each popup as it opens, its item clicked: a popup's item opens the next.
        for (std::size_t level = 1; level < path.size(); ++level) {
            // The wait polls from the steps thread, leaving the window thread free between polls
            // to open the popup. On a timeout the block below finds no menu and clicks nothing.
            WaitFor([&] { return OnWindow([&] { return OpenMenuWith(path[level]) != nullptr; }); }, 2s);
            OnWindow([&] {
                QMenu* menu = OpenMenuWith(path[level]);
                if (!menu) return;
                // The moves below run from 4 pixels left of this point to 3 right of it, each at a
                // new position, before the click lands on the point itself.
                const QPoint at = menu->actionGeometry(Named(menu->actions(), path[level])).center();
                // A menu takes a click only from a mouse that has moved in it since it opened.
                for (int step = 0; step < 8; ++step) QTest::mouseMove(menu, at + QPoint(step - 4, 0));
                QTest::mouseClick(menu, Qt::LeftButton, {}, at);
            });
        }
        // A popup that stays open only costs this half second; it is not reported as a failure.
        WaitFor([] { return OnWindow([] { return QApplication::activePopupWidget() == nullptr; }); }, 500ms);
    }
    void CloseMenus() override {
        // Each poll sends one Escape to the popup in front, so nested menus close one after
        // another until none is left.
        WaitFor([] {
            return OnWindow([] {
                QWidget* popup = QApplication::activePopupWidget();
                if (popup) QTest::keyClick(popup, Qt::Key_Escape);
                return QApplication::activePopupWidget() == nullptr;
            });
        });
    }

    void ClickByHand(int id) override {
        if (xdotool_.empty()) return Later([window = window_, id] { ClickOn(window, id); });
        // xdotool moves the pointer in screen coordinates, so the centre is mapped from the widget
        // to the screen.
        const QPoint at = OnWindow([&] {
            QWidget* w = Target(window_, id);
            return w ? w->mapToGlobal(w->rect().center()) : QPoint();
        });
        X({"mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "1"});
    }
    void PressByHand(Key key) override {
        if (xdotool_.empty()) return Press(key);
        X({"key", XKey(key)});
    }
    void TypeByHand(const std::string& text) override {
        // The text is captured by copy, because the caller's string may be gone when the queued
        // action runs.
        if (xdotool_.empty()) return Later([window = window_, text] { TypeInto(window, text); });
        X({"type", text});
    }

    void Settle() override {
        // This call queues behind actions already given to Later, so those have been started
        // before it; it then handles the events that are pending.
        OnWindow([] { QApplication::processEvents(); });
    }

    int Focused() override {
        return OnWindow([&] {
            QWidget* focus = QApplication::focusWidget();
            if (!window_ || !focus) return ui::kStaticId;
            for (std::size_t i = 0; i < window_->Model().ControlCount(); ++i) {
                const int id = window_->Model().ControlAt(i).id;
                QWidget* widget = window_->ControlWidget(id);
                // The focus may sit in a child widget inside a control, so an ancestor of the
                // focused widget counts as a match too.
                if (widget && (widget == focus || widget->isAncestorOf(focus))) return id;
            }
            return ui::kStaticId;
        });
    }
    std::string Shows(int id) override {
        return OnWindow([&] {
            auto* line = qobject_cast<QLineEdit*>(Target(window_, id));
            return line ? line->text().toStdString() : std::string();
        });
    }
    bool ShowsSelected(int id) override {
        return OnWindow([&] {
            auto* line = qobject_cast<QLineEdit*>(Target(window_, id));
            // An empty field counts as selected, since both texts are empty; a widget that is not
            // a line edit gives false.
            return line && line->selectedText() == line->text();
        });
    }
    bool Enabled(int id) override {
        return OnWindow([&] {
            QWidget* w = Target(window_, id);
            return w && w->isEnabled();
        });
    }
    std::pair<int, int> RowsInView(int id) override {
        return OnWindow([&] {
            auto* list = qobject_cast<QTreeView*>(Target(window_, id));
            // {-1, -1} stands for no list or no rows, which keeps it apart from {0, 0}, a single
            // row in view.
            if (!list || !list->model() || list->model()->rowCount() == 0) return std::pair{-1, -1};
            const QRect area = list->viewport()->rect();
            const int first = list->indexAt(area.topLeft()).row();
            const QModelIndex last = list->indexAt(QPoint(area.left(), area.bottom()));
            // When the rows end above the bottom edge there is no row at that point, so the last
            // row is taken: three rows in a tall list give {0, 2}.
            return std::pair{first, last.isValid() ? last.row() : list->model()->rowCount() - 1};
        });
    }
    void ScrollListToTop(int id) override {
        OnWindow([&] {
            if (auto* list = qobject_cast<QTreeView*>(Target(window_, id))) list->verticalScrollBar()->setValue(0);
        });
    }
    bool MenuItemGreyed(int command) override {
        return OnWindow([&] {
            std::vector<std::string> path;
            QMenuBar* bar = window_ ? window_->MenuBar() : nullptr;
            // An unknown command gives false, the same answer as an enabled item.
            if (!bar || !PathTo(window_->Model().Menu().popups, command, path)) return false;
            QAction* item = Named(bar->actions(), path.front());
            // Follows the submenus through their actions, without opening any popup.
            for (std::size_t level = 1; item && level < path.size(); ++level)
                item = item->menu() ? Named(item->menu()->actions(), path[level]) : nullptr;
            return item && !item->isEnabled();
        });
    }
    ui::Rect Frame() override {
        return OnWindow([&] { return window_ ? AsRect(window_->frameGeometry()) : ui::Rect{}; });
    }
    ui::Rect WorkArea() override {
        return OnWindow([&] { return window_ ? AsRect(window_->screen()->availableGeometry()) : ui::Rect{}; });
    }

private:
    // The widget a user's click or typing meets: an editable combo's own line.
    static QWidget* Target(const QPointer<qt::DialogWindow>& window, int id) {
        QWidget* w = window ? window->ControlWidget(id) : nullptr;
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable()) return combo->lineEdit();
        return w;
    }
    static QWidget* Focus(const QPointer<qt::DialogWindow>& window) {
        if (!window) return nullptr;
        QWidget* focus = QApplication::focusWidget();
        // With no focused widget, keys go to the window itself. The focused widget is the
        // application's, so it can belong to another window than this one.
        return focus ? focus : window.data();
    }
    static void ClickOn(const QPointer<qt::DialogWindow>& window, int id) {
        if (QWidget* w = Target(window, id)) QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    static void TypeInto(const QPointer<qt::DialogWindow>& window, const std::string& text) {
        if (QWidget* w = Focus(window)) QTest::keyClicks(w, QString::fromStdString(text));
    }
    // The texts of the menu items that lead to `command`, from the bar's entry on.
    static bool PathTo(const std::vector<ui::MenuItem>& items, int command, std::vector<std::string>& path) {
        for (const ui::MenuItem& item : items) {
            path.push_back(item.text);
            // Only items without a submenu are compared by command. A branch that fails is popped
            // again: looking for 3 in File{Open 1}, Edit{Copy 3} tries and drops "Open" and
            // "File", then leaves {"Edit", "Copy"}.
            if (item.items.empty() ? item.command == command : PathTo(item.items, command, path)) return true;
            path.pop_back();
        }
        return false;
    }
    static QAction* Named(const QList<QAction*>& actions, const std::string& text) {
        for (QAction* action : actions)
            if (action->text().toStdString() == text) return action;
        return nullptr;
    }
    // The menu open in front, when it holds an item named `text`.
    static QMenu* OpenMenuWith(const std::string& text) {
        // The popup in front may be something other than a menu, such as a combo's list; the cast
        // then gives null.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && Named(menu->actions(), text) ? menu : nullptr;
    }
    // Spawned, not forked by QProcess: ThreadSanitizer's runtime fails on Qt's fork.
    void X(std::vector<std::string> words) const {
        // The words are taken by value so that the program's path can go in front: {"key", "Tab"}
        // becomes {path, "key", "Tab"}.
        words.insert(words.begin(), xdotool_);
        std::string output;
        ChildProcess::Run(words, output, 30s);
    }

    QPointer<qt::DialogWindow> window_;
    const std::string xdotool_;
};

// The dialog runs modally on the calling thread, which is the window thread, while the user's
// steps run on a second thread and hand their work back to it.
class QtRenderer final : public Renderer {
public:
    int Run(ui::Dialog& dialog, const std::function<void(User&)>& steps) override {
        // `finished` tells the steps thread that the dialog has closed, and `stepsDone` tells the
        // window thread that no more calls will come. Both locals are shared by reference, which
        // holds because Run joins the thread before it returns.
        std::atomic<bool> finished{false}, stepsDone{false};
        std::thread acting;
        // Queued now but run only when the modal loop turns, since there is no window before
        // RunModal opens it.
        QTimer::singleShot(0, qApp, [&] {
            // A dialog that ended as it opened leaves nothing to act in.
            const QPointer<qt::DialogWindow> window = backend_.TopWindow();
            if (!window) return;
            window->activateWindow();
            // The steps need their own thread: OnWindow blocks its caller, and on the window
            // thread it would wait for itself.
            acting = std::thread([&, window] {
                QtWindowUser user(window);
                EXPECT_TRUE(WaitFor([&] { return OnWindow([&] { return window && window->isActiveWindow(); }); }, 2s))
                    << "the dialog's window is not active";
                steps(user);
                if (!WaitFor([&] { return finished.load(); })) {
                    ADD_FAILURE() << "the window was still open after the user's steps";
                    // Ends the dialog so that RunModal can return and the failure gets reported.
                    dialog.EndDialog(ui::ScriptedBackend::kForcedEnd);
                }
                stepsDone = true;
            });
        });
        const int result = dialog.RunModal();
        finished = true;
        // Served meanwhile: a step given after the window closed still gets its answer.
        while (acting.joinable() && !stepsDone) QApplication::processEvents(QEventLoop::AllEvents, 5);
        // Joined only after the loop above: joining earlier could leave this thread waiting for
        // the steps while a step waits for this thread in OnWindow. If no window was found, no
        // thread was started.
        if (acting.joinable()) acting.join();
        return result;
    }

private:
    qt::QtBackend backend_;
};

}  // namespace

std::unique_ptr<Renderer> MakeRenderer() { return std::make_unique<QtRenderer>(); }

}  // namespace kalvio::test::renderer
