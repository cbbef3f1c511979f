#pragma once
#include "console/Commands.h"
#include "console/SharedDialogs.h"
#include "readings/ConsoleLog.h"

namespace kalvio::console {

// What the commands every console has act on; each console is one.
class SharedConsole {
public:
    virtual const SharedDialogs& Shared() const = 0;
    // Its link, the mode it hands to the dialogs it opens, and where the unit is.
    virtual const ConsoleSession& Session() const = 0;
    virtual readings::ConsoleLog& ReadingsLog() = 0;
    // The kind of unit the console talks to, for the line scan.
    virtual scan::UnitKind UnitKind() const = 0;
    // "Соединить..." is about to open its dialog.
    virtual void BeforeConnectionDialog() {}
    // The event window has closed: acknowledgements there change what waits.
    virtual void AfterEventWindow() {}
    // The user saved new connection settings (in the connection dialog or from the line
    // scan): the console connects with them.
    virtual void OnConnectionChosen() = 0;

protected:
    ~SharedConsole() = default;
};

// The ids a console's menu gives the commands every console has (the readings log's and
// the line scan's are the same in both), and when its register reader is offered: the
// indicator console's reads with or without a link, the sensor console's only once it is
// connected.
struct SharedCommandIds {
    int connect = 0;
    int readRegisters = 0;
    int help = 0;
    int about = 0;
    Availability readRegistersAvailable = Availability::Always();
};

CommandTable<SharedConsole> SharedCommands(const SharedCommandIds& ids);

// A console's own commands, then those every console has.
template <class Console>
CommandTable<Console> WithSharedCommands(CommandTable<Console> own, const SharedCommandIds& ids) {
    for (auto& shared : SharedCommands(ids))
        own.push_back({shared.id, shared.available, std::move(shared.run), shared.place});
    return own;
}

// Greys a console's commands for `state`: those of its table, then the windows of its
// dialog table.
template <class Console>
void ShowCommands(Console& console, const CommandTable<Console>& table, ConsoleState state) {
    ShowAvailability(table, state, console);
    ShowAvailability(static_cast<SharedConsole&>(console).Shared().windows, state, console);
}

// Runs the command `id` from the console's table, else from the windows of its dialog table.
template <class Console>
void RunConsoleCommand(Console& console, const CommandTable<Console>& table, int id) {
    SharedConsole& shared = console;
    if (!RunCommand(table, id, console)) RunCommand(shared.Shared().windows, id, shared);
}

}  // namespace kalvio::console
