#pragma once
#include <QWidget>

#include "ui/RendererWindow.h"

namespace kalvio::qt {

// The widget that shows one control of the kind and flags of `state`, wired so the user's
// input reaches `window`; ApplyControlState sets it.
QWidget* CreateControlWidget(const ui::ControlState& state, ui::RendererWindow& window, QWidget* parent);

// Copies the model's state of the control to its widget.
void ApplyControlState(QWidget* widget, const ui::ControlState& state);

}  // namespace kalvio::qt
