#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/ControlState.h"
#include "ui/Template.h"

namespace kalvio::ui {

// What a window shows in the current language. The dialogs and templates keep the
// tool's own texts; the model translates each whole text as it takes it, so a renderer
// never sees the difference. What a user types is his, never translated.

DialogTemplate Shown(DialogTemplate dialogTemplate);
MenuTemplate Shown(MenuTemplate menu);
std::vector<std::string> Shown(std::vector<std::string> texts);
std::vector<ListColumn> Shown(std::vector<ListColumn> columns);
std::vector<std::vector<std::string>> Shown(std::vector<std::vector<std::string>> rows);
// A list's rows translated as the renderer asks for them; the source itself while the
// language is Russian.
std::shared_ptr<const RowSource> Shown(std::shared_ptr<const RowSource> source);

// Whether the text of a control of this kind is what the user typed (an edit field, the
// field of a combo box), which stays as typed.
bool TakesTyping(ControlKind kind, unsigned flags);

}  // namespace kalvio::ui
