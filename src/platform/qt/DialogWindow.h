#pragma once
#include <map>
#include <vector>

#include <QDialog>
#include <QPointer>

#include "platform/ui/Dialog.h"

class QAction;
class QMenuBar;
class QTimer;

namespace kalvio::qt {

// The Qt window of one dialog: widgets at the model's pixel rectangles under a menu bar,
// kept in step with the model both ways. Changes made on other threads arrive through
// a queued sync; input is handed to the dialog's handlers on this thread.
class DialogWindow : public QDialog {
public:
    DialogWindow(ui::Dialog& dialog, QWidget* parent);
    ~DialogWindow() override;

    ui::Dialog& Model() { return dialog_; }
    // The widget of a control, found by id (also its objectName).
    QWidget* ControlWidget(int id) const;
    // The widget of the template's control at `index` (labels have no id of their own).
    QWidget* WidgetAt(std::size_t index) const { return index < widgets_.size() ? widgets_[index] : nullptr; }
    // The area the controls sit in; double-clicks are reported in its coordinates.
    QWidget* ClientArea() const { return client_; }
    QMenuBar* MenuBar() const { return menuBar_; }
    // Applies every pending model change now.
    void Sync();
    // The dialog's repaint: a message box over it has closed.
    void Repaint();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void AddWidget(std::size_t index);
    void ApplyControl(std::size_t index);
    void ApplyClientSize();
    void KeepOnWorkArea();
    void ApplyPlacement();
    void ReportGeometry();

    void BuildMenu();
    void ApplyMenuState();
    void ApplyTimers();
    void ApplyFocus();
    void ApplyIcon();
    void ScheduleSync();
    void AfterInput() { Sync(); }

    ui::Dialog& dialog_;
    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::vector<QWidget*> widgets_;  // by control index
    std::map<int, QWidget*> widgetsById_;
    std::map<int, QAction*> actions_;
    std::map<int, QTimer*> timers_;
    QMetaObject::Connection focusWatch_;
    QPointer<QWidget> greyed_;  // the control greyed while it had the focus
};

}  // namespace kalvio::qt
