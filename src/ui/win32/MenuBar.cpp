/*
 * Turns the model's menu items into Windows menus and maps system-menu requests back to the
 * model's commands. The bar is built recursively, and greying later walks the same item tree to
 * update it by command id. System-menu items are added to the window's own copy of that menu, and
 * an item already present is skipped.
 */
#include "ui/win32/MenuBar.h"

#include "platform/win32/Wide.h"

namespace kalvio::win32ui {
namespace {

using platform::win32::Wide;

void AddItems(HMENU menu, const std::vector<ui::MenuItem>& items) {
    for (const ui::MenuItem& item : items) {
        if (item.text.empty() && item.items.empty()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else if (!item.items.empty()) {
            // Once appended, the popup belongs to its parent menu and is destroyed with it.
            HMENU popup = CreatePopupMenu();
            AddItems(popup, item.items);
            AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), Wide(item.text).c_str());
        } else {
            AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(item.command), Wide(item.text).c_str());
        }
    }
}

void CollectCommands(const std::vector<ui::MenuItem>& items, std::vector<int>& out) {
    for (const ui::MenuItem& item : items) {
        // Command 0 counts as no command, so such an item is never greyed.
        if (item.command != 0) out.push_back(item.command);
        CollectCommands(item.items, out);
    }
}

bool HasCommand(HMENU menu, int command) {
    // GetMenuState returns -1 when no item has the command.
    return GetMenuState(menu, static_cast<UINT>(command), MF_BYCOMMAND) != static_cast<UINT>(-1);
}

}  // namespace

HMENU CreateMenuBar(const ui::MenuTemplate& menu) {
    if (menu.popups.empty()) return nullptr;
    HMENU bar = CreateMenu();
    // A popup without items is a command on the bar itself.
    AddItems(bar, menu.popups);
    return bar;
}

void ApplyMenuGreying(HMENU bar, const ui::DialogModel& model) {
    if (!bar) return;
    std::vector<int> commands;
    CollectCommands(model.Menu().popups, commands);
    for (int command : commands)
        EnableMenuItem(bar, static_cast<UINT>(command),
                       MF_BYCOMMAND | (model.IsMenuItemEnabled(command) ? MF_ENABLED : MF_GRAYED));
}

void AppendSystemMenuItems(HWND window, const std::vector<ui::MenuItem>& items) {
    // FALSE asks for the window's own copy of the system menu, which may be changed.
    HMENU system = GetSystemMenu(window, FALSE);
    if (!system) return;
    bool separated = false;
    for (const ui::MenuItem& item : items) {
        if (HasCommand(system, item.command)) {
            // An item found here means the separator was added with it earlier, so a repeated call
            // adds no second one.
            separated = true;
            continue;
        }
        if (!separated) AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
        separated = true;
        AppendMenuW(system, MF_STRING, static_cast<UINT_PTR>(item.command), Wide(item.text).c_str());
    }
}

int SystemMenuCommand(const std::vector<ui::MenuItem>& items, WPARAM request) {
    for (const ui::MenuItem& item : items)
        if ((static_cast<WPARAM>(item.command) & 0xFFF0) == (request & 0xFFF0)) return item.command;
    return 0;
}

}  // namespace kalvio::win32ui
