#pragma once
#include <functional>

#include <QWidget>

#include "platform/ui/Dialog.h"

namespace kalvio::qt {

// The widget that shows one control, wired so user input reaches the dialog's model and
// handlers; `afterInput` runs after each input so the window shows its effect at once.
QWidget* CreateControlWidget(const ui::ControlState& state, ui::Dialog& dialog, QWidget* parent,
                             const std::function<void()>& afterInput);

// Copies the model's state of the control to its widget without raising input signals.
void ApplyControlState(QWidget* widget, const ui::ControlState& state);

}  // namespace kalvio::qt
