#include "platform/qt/DialogWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QShowEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "platform/qt/ControlWidget.h"
#include "platform/qt/DialogFont.h"
#include "platform/qt/ImageConvert.h"

namespace kalvio::qt {
namespace {

// The client area: reports double-clicks no control took. Its paints are not the
// dialog's repaints: child edits and clicks cause them.
class ClientWidget : public QWidget {
public:
    ClientWidget(ui::Dialog& dialog, std::function<void()> afterInput, QWidget* parent)
        : QWidget(parent), dialog_(dialog), afterInput_(std::move(afterInput)) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
        const QPoint at = event->position().toPoint();
        dialog_.DeliverDoubleClick(at.x(), at.y());
        afterInput_();
    }

private:
    ui::Dialog& dialog_;
    std::function<void()> afterInput_;
};

Qt::WindowFlags FlagsOf(const ui::DialogTemplate& t) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (t.flags & ui::kSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (t.flags & ui::kMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

void AddItems(QMenu* menu, const std::vector<ui::MenuItem>& items, std::map<int, QAction*>& actions,
              const std::function<void(int)>& chosen) {
    for (const ui::MenuItem& item : items) {
        if (item.text.empty() && item.items.empty()) {
            menu->addSeparator();
        } else if (!item.items.empty()) {
            AddItems(menu->addMenu(QString::fromStdString(item.text)), item.items, actions, chosen);
        } else {
            QAction* action = menu->addAction(QString::fromStdString(item.text));
            const int command = item.command;
            QObject::connect(action, &QAction::triggered, menu, [chosen, command] { chosen(command); });
            actions[command] = action;
        }
    }
}

}  // namespace

DialogWindow::DialogWindow(ui::Dialog& dialog, QWidget* parent)
    : QDialog(parent, FlagsOf(dialog.Template())), dialog_(dialog) {
    setFont(DialogFont(dialog.Template()));
    setWindowTitle(QString::fromStdString(dialog.Caption()));
    ApplyIcon();
    BuildMenu();

    client_ = new ClientWidget(
        dialog, [this] { AfterInput(); }, this);
    ApplyClientSize();

    widgets_.reserve(dialog.ControlCount());
    for (std::size_t i = 0; i < dialog.ControlCount(); ++i) AddWidget(i);
    // The platform stacks controls in template order with the first on top, so group
    // boxes listed after their contents never hide them.
    for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it) (*it)->raise();

    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (const auto& [id, widget] : widgetsById_)
            if (now && (widget == now || widget->isAncestorOf(now))) return dialog_.UserFocused(id);
    });
    dialog.TakeChanges();
    ApplyMenuState();
    ApplyTimers();
    ApplyFocus();
    dialog.SetChangeListener([this] { ScheduleSync(); });
}

DialogWindow::~DialogWindow() {
    dialog_.SetChangeListener(nullptr);
    // The widgets go after this object's members; their focus changes must not reach us.
    disconnect(focusWatch_);
}

void DialogWindow::AddWidget(std::size_t index) {
    const ui::ControlState state = dialog_.ControlAt(index);
    widgets_.push_back(CreateControlWidget(state, dialog_, client_, [this] { AfterInput(); }));
    if (state.id != ui::kStaticId) widgetsById_.emplace(state.id, widgets_.back());
}

void DialogWindow::ApplyControl(std::size_t index) {
    QWidget* widget = widgets_[index];
    const ui::ControlState state = dialog_.ControlAt(index);
    QWidget* focus = QApplication::focusWidget();
    // The focus of a control greyed for a run waits on the client area, where Qt would
    // otherwise hand it to the next control, and goes back once the control is back,
    // unless the user has put it somewhere meanwhile.
    if (!state.enabled && focus && (focus == widget || widget->isAncestorOf(focus))) {
        client_->setFocus(Qt::OtherFocusReason);
        greyed_ = widget;
    }
    ApplyControlState(widget, state);
    if (state.enabled && greyed_ == widget) {
        if (QApplication::focusWidget() == client_ && widget->isVisible()) widget->setFocus(Qt::OtherFocusReason);
        greyed_ = nullptr;
    }
}

void DialogWindow::ApplyClientSize() {
    const ui::Rect client = dialog_.ClientRect();
    const int top = menuBar_ ? menuBar_->sizeHint().height() : 0;
    client_->setGeometry(0, top, client.Width(), client.Height());
    setFixedSize(client.Width(), top + client.Height());
    if (menuBar_) menuBar_->setGeometry(0, 0, client.Width(), top);
    KeepOnWorkArea();
}

void DialogWindow::KeepOnWorkArea() {
    // A dialog that grew past its screen's work area moves back onto it, its top-left
    // corner last, so the caption stays within reach.
    if (!isVisible() || !screen()) return;
    const QRect work = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    const int left = std::max(work.left(), std::min(frame.left(), work.right() + 1 - frame.width()));
    const int top = std::max(work.top(), std::min(frame.top(), work.bottom() + 1 - frame.height()));
    if (left != frame.left() || top != frame.top()) move(left, top);
}

void DialogWindow::ApplyPlacement() {
    // Only a real move raises.
    const ui::Point at = dialog_.WindowPosition();
    if (pos() == QPoint(at.x, at.y)) return;
    move(at.x, at.y);
    raise();
}

void DialogWindow::ReportGeometry() {
    const QPoint client = client_->mapToGlobal(QPoint(0, 0)) - pos();
    dialog_.NoteWindowGeometry({pos().x(), pos().y()}, {client.x(), client.y()});
}

void DialogWindow::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    ReportGeometry();
}

void DialogWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ReportGeometry();
}

QWidget* DialogWindow::ControlWidget(int id) const {
    auto it = widgetsById_.find(id);
    return it == widgetsById_.end() ? nullptr : it->second;
}

void DialogWindow::BuildMenu() {
    const auto chosen = [this](int command) {
        // A greyed item cannot be chosen, even if the view lags behind the model.
        if (!dialog_.IsMenuItemEnabled(command)) return;
        dialog_.DeliverCommand(command);
        AfterInput();
    };
    if (!dialog_.Menu().popups.empty()) {
        menuBar_ = new QMenuBar(this);
        // Kept in the window on every desktop: the client area is placed under it.
        menuBar_->setNativeMenuBar(false);
        for (const ui::MenuItem& popup : dialog_.Menu().popups) {
            if (popup.items.empty()) {
                QAction* action = menuBar_->addAction(QString::fromStdString(popup.text));
                const int command = popup.command;
                connect(action, &QAction::triggered, this, [chosen, command] { chosen(command); });
                actions_[command] = action;
            } else {
                AddItems(menuBar_->addMenu(QString::fromStdString(popup.text)), popup.items, actions_, chosen);
            }
        }
    }
}

void DialogWindow::ApplyMenuState() {
    for (auto& [command, action] : actions_) action->setEnabled(dialog_.IsMenuItemEnabled(command));
    // The window's own menu is not ours to extend on every desktop: its extra commands
    // are offered on the client area's context menu.
    for (const ui::MenuItem& item : dialog_.SystemMenuItems()) {
        if (actions_.count(item.command)) continue;
        auto* action = new QAction(QString::fromStdString(item.text), client_ ? static_cast<QObject*>(client_) : this);
        const int command = item.command;
        connect(action, &QAction::triggered, this, [this, command] {
            dialog_.DeliverCommand(command);
            AfterInput();
        });
        actions_[command] = action;
        if (client_) {
            client_->setContextMenuPolicy(Qt::ActionsContextMenu);
            client_->addAction(action);
        }
    }
}

void DialogWindow::ApplyTimers() {
    const std::map<int, int> wanted = dialog_.Timers();
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (!wanted.count(it->first)) {
            delete it->second;
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [id, period] : wanted) {
        QTimer*& timer = timers_[id];
        if (!timer) {
            timer = new QTimer(this);
            const int timerId = id;
            connect(timer, &QTimer::timeout, this, [this, timerId] {
                dialog_.DeliverTimer(timerId);
                AfterInput();
            });
        }
        if (timer->interval() != period || !timer->isActive()) timer->start(period);
    }
}

void DialogWindow::ApplyFocus() {
    if (QWidget* widget = ControlWidget(dialog_.Focus()); widget && widget->focusPolicy() != Qt::NoFocus)
        widget->setFocus(Qt::OtherFocusReason);
}

void DialogWindow::ApplyIcon() {
    const ui::Image icon = dialog_.Icon();
    if (!icon.Empty()) setWindowIcon(QPixmap::fromImage(ToQImage(icon)));
}

void DialogWindow::ScheduleSync() {
    // Called on any thread; the sync itself runs on the window's thread.
    QMetaObject::invokeMethod(
        this, [this] { Sync(); }, Qt::QueuedConnection);
}

void DialogWindow::Sync() {
    const ui::DialogModel::Changes changes = dialog_.TakeChanges();
    // Controls made at run time: created before their changes are applied, and shown
    // because the window may be up already.
    for (std::size_t index = widgets_.size(); index < dialog_.ControlCount(); ++index) {
        AddWidget(index);
        widgets_.back()->setVisible(dialog_.ControlAt(index).visible);
        widgets_.back()->raise();
    }
    if (changes.resized) ApplyClientSize();
    if (changes.moved) ApplyPlacement();
    for (std::size_t index : changes.controls) ApplyControl(index);
    if (changes.caption) setWindowTitle(QString::fromStdString(dialog_.Caption()));
    if (changes.icon) ApplyIcon();
    if (changes.menu) ApplyMenuState();
    if (changes.timers) ApplyTimers();
    if (changes.focus) ApplyFocus();
    if (dialog_.Ended() && isVisible()) done(dialog_.Result());
}

void DialogWindow::Repaint() {
    if (dialog_.Ended()) return;
    dialog_.DeliverPaint();
    Sync();
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape: dialog_.DeliverEscape(event->isAutoRepeat()); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: dialog_.DeliverEnter(event->isAutoRepeat()); break;
        default: return QDialog::keyPressEvent(event);
    }
    AfterInput();
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // Only the dialog ends itself; the close box asks it to.
    event->ignore();
    if (dialog_.Ended()) return;
    if (dialog_.Template().flags & ui::kSystemMenu) dialog_.DeliverClose();
    AfterInput();
}

}  // namespace kalvio::qt
