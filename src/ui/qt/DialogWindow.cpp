#include "ui/qt/DialogWindow.h"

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

#include "ui/qt/ControlWidget.h"
#include "ui/qt/DialogFont.h"
#include "ui/qt/ImageConvert.h"

namespace kalvio::qt {
namespace {

// The client area: reports double-clicks no control took. Its paints are not the
// dialog's repaints: child edits and clicks cause them.
class ClientWidget : public QWidget {
public:
    ClientWidget(ui::RendererWindow& window, QWidget* parent) : QWidget(parent), window_(window) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
        const QPoint at = event->position().toPoint();
        window_.DoubleClicked(at.x(), at.y());
    }

private:
    ui::RendererWindow& window_;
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
    : QDialog(parent, FlagsOf(dialog.Template())), ui::RendererWindow(dialog) {
    setFont(DialogFont(dialog.Template()));
    BuildMenu();
    client_ = new ClientWidget(*this, this);
    ApplyClientSize(dialog.ClientRect());

    widgets_.reserve(dialog.ControlCount());
    for (std::size_t i = 0; i < dialog.ControlCount(); ++i) MakeWidget(i);
    // The platform stacks controls in template order with the first on top, so group
    // boxes listed after their contents never hide them.
    for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it) (*it)->raise();

    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (const auto& [id, widget] : widgetsById_)
            if (now && (widget == now || widget->isAncestorOf(now))) return Focused(id);
    });
    Attach(widgets_.size());
}

DialogWindow::~DialogWindow() {
    Detach();
    // The widgets go after this object's members; their focus changes must not reach us.
    disconnect(focusWatch_);
}

QWidget* DialogWindow::MakeWidget(std::size_t index) {
    const ui::ControlState state = Model().ControlAt(index);
    widgets_.push_back(CreateControlWidget(state, *this, client_));
    if (state.id != ui::kStaticId) widgetsById_.emplace(state.id, widgets_.back());
    return widgets_.back();
}

void DialogWindow::AddControl(std::size_t index, const ui::ControlState&) {
    // Made at run time: on top of the controls made before it.
    MakeWidget(index)->raise();
}

void DialogWindow::ApplyControl(std::size_t index, const ui::ControlState& state, const ui::ControlState*) {
    ApplyControlState(widgets_[index], state);
}

bool DialogWindow::HoldsFocus(std::size_t index) const {
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == widgets_[index] || widgets_[index]->isAncestorOf(focus));
}

void DialogWindow::ParkFocus() {
    // On the client area, where Qt would otherwise hand it to the next control.
    client_->setFocus(Qt::OtherFocusReason);
}

bool DialogWindow::FocusParked() const { return QApplication::focusWidget() == client_; }

void DialogWindow::FocusControl(std::size_t index) {
    if (QWidget* widget = widgets_[index]; widget->focusPolicy() != Qt::NoFocus) widget->setFocus(Qt::OtherFocusReason);
}

void DialogWindow::ApplyClientSize(ui::Rect client) {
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

void DialogWindow::ApplyPlacement(ui::Point screen) {
    if (pos() == QPoint(screen.x, screen.y)) return;
    move(screen.x, screen.y);
    raise();
}

void DialogWindow::ReportGeometry() {
    const QPoint client = client_->mapToGlobal(QPoint(0, 0)) - pos();
    Model().NoteWindowGeometry({pos().x(), pos().y()}, {client.x(), client.y()});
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

void DialogWindow::ApplyCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void DialogWindow::ApplyIcon(const ui::Image& icon) { setWindowIcon(QPixmap::fromImage(ToQImage(icon))); }

void DialogWindow::BuildMenu() {
    const ui::MenuTemplate& menu = Model().Menu();
    if (menu.popups.empty()) return;
    const auto chosen = [this](int command) { MenuChosen(command); };
    menuBar_ = new QMenuBar(this);
    // Kept in the window on every desktop: the client area is placed under it.
    menuBar_->setNativeMenuBar(false);
    for (const ui::MenuItem& popup : menu.popups) {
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

void DialogWindow::ApplyMenu() {
    for (auto& [command, action] : actions_) action->setEnabled(Model().IsMenuItemEnabled(command));
    // The window's own menu is not ours to extend on every desktop: its extra commands
    // are offered on the client area's context menu.
    for (const ui::MenuItem& item : Model().SystemMenuItems()) {
        if (actions_.count(item.command)) continue;
        auto* action = new QAction(QString::fromStdString(item.text), client_);
        const int command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { MenuChosen(command); });
        actions_[command] = action;
        client_->setContextMenuPolicy(Qt::ActionsContextMenu);
        client_->addAction(action);
    }
}

void DialogWindow::StartTimer(int timerId, int periodMs) {
    QTimer*& timer = timers_[timerId];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, timerId] { TimerFired(timerId); });
    }
    timer->start(periodMs);
}

void DialogWindow::StopTimer(int timerId) {
    auto it = timers_.find(timerId);
    if (it == timers_.end()) return;
    delete it->second;
    timers_.erase(it);
}

void DialogWindow::ScheduleSync() {
    // Called on any thread; the sync itself runs on the window's thread.
    QMetaObject::invokeMethod(
        this, [this] { Sync(); }, Qt::QueuedConnection);
}

void DialogWindow::Close(int result) {
    if (isVisible()) done(result);
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape: Escape(event->isAutoRepeat()); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: Enter(event->isAutoRepeat()); break;
        default: QDialog::keyPressEvent(event);
    }
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // Only the dialog ends itself; the close box asks it to.
    event->ignore();
    CloseAsked();
}

}  // namespace kalvio::qt
