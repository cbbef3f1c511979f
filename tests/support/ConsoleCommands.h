#pragma once
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "console/SharedCommands.h"
#include "ui/Dialog.h"
#include "ui/Template.h"

namespace kalvio::test {

// Every command id a menu holds, in its popups at any depth.
inline void CollectMenuCommands(const std::vector<ui::MenuItem>& items, std::set<int>& into) {
    for (const auto& item : items) {
        if (item.command != 0) into.insert(item.command);
        CollectMenuCommands(item.items, into);
    }
}

inline std::set<int> MenuCommands(const ui::MenuTemplate& menu) {
    std::set<int> commands;
    CollectMenuCommands(menu.popups, commands);
    return commands;
}

template <class Console>
std::multiset<int> CommandsAt(const console::CommandTable<Console>& table, console::Place place) {
    std::multiset<int> ids;
    for (const auto& command : table)
        if (command.place == place) ids.insert(command.id);
    return ids;
}

// The menu commands of a console's table and of the windows of its dialog table against
// its menu: each command of the menu has one row, and each row is in the menu.
template <class Console>
void ExpectOneRowPerMenuCommand(const console::CommandTable<Console>& table,
                                const console::CommandTable<console::SharedConsole>& windows,
                                const ui::MenuTemplate& menu) {
    std::multiset<int> rows = CommandsAt(table, console::Place::Menu);
    rows.merge(CommandsAt(windows, console::Place::Menu));
    const std::set<int> commands = MenuCommands(menu);
    EXPECT_EQ(std::set<int>(rows.begin(), rows.end()), commands);
    EXPECT_EQ(rows.size(), commands.size()) << "a command with two rows";
}

// Whether each command of `table` that the console's state greys, or that is never
// greyed, is offered in the window `d` now.
template <class Console>
std::map<int, bool> OfferedCommands(const console::CommandTable<Console>& table, const ui::Dialog& d) {
    std::map<int, bool> offered;
    for (const auto& command : table) {
        if (command.available.Of() == console::Availability::Kind::ByOwner) continue;
        offered[command.id] =
            command.place == console::Place::Menu ? d.IsMenuItemEnabled(command.id) : d.IsEnabled(command.id);
    }
    return offered;
}

}  // namespace kalvio::test
