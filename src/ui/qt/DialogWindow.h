#pragma once
#include <map>
#include <vector>

#include <QDialog>
#include <QPointer>

#include "ui/RendererWindow.h"

class QAction;
class QMenuBar;
class QTimer;

namespace kalvio::qt {

// The Qt window of one dialog: widgets at the model's pixel rectangles under a menu bar.
// The shared window applies the model's changes and takes the user's input; this class
// holds only the Qt steps. Changes made on other threads arrive through a queued sync.
class DialogWindow : public QDialog, public ui::RendererWindow {
public:
    DialogWindow(ui::Dialog& dialog, QWidget* parent);
    ~DialogWindow() override;

    // The widget of a control, found by id (also its objectName).
    QWidget* ControlWidget(int id) const;
    // The widget of the template's control at `index` (labels have no id of their own).
    QWidget* WidgetAt(std::size_t index) const { return index < widgets_.size() ? widgets_[index] : nullptr; }
    // The area the controls sit in; double-clicks are reported in its coordinates.
    QWidget* ClientArea() const { return client_; }
    QMenuBar* MenuBar() const { return menuBar_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void AddControl(std::size_t index, const ui::ControlState& state) override;
    void ApplyControl(std::size_t index, const ui::ControlState& state, const ui::ControlState* shown) override;
    void ApplyClientSize(ui::Rect client) override;
    void ApplyPlacement(ui::Point screen) override;
    void ApplyCaption(const std::string& caption) override;
    void ApplyIcon(const ui::Image& icon) override;
    void ApplyMenu() override;
    void StartTimer(int timerId, int periodMs) override;
    void StopTimer(int timerId) override;
    void FocusControl(std::size_t index) override;
    bool HoldsFocus(std::size_t index) const override;
    void ParkFocus() override;
    bool FocusParked() const override;
    void Close(int result) override;
    void ScheduleSync() override;

    QWidget* MakeWidget(std::size_t index);
    void KeepOnWorkArea();
    void ReportGeometry();
    void BuildMenu();

    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::vector<QWidget*> widgets_;  // by control index
    std::map<int, QWidget*> widgetsById_;
    std::map<int, QAction*> actions_;
    std::map<int, QTimer*> timers_;
    QMetaObject::Connection focusWatch_;
};

}  // namespace kalvio::qt
