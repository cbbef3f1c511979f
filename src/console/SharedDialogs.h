#pragma once
#include <functional>
#include <memory>

#include "console/Commands.h"
#include "console/ConsoleSession.h"
#include "console/EventFeed.h"
#include "journal/Recorder.h"
#include "scan/UnitIdentity.h"

namespace kalvio::console {

class SharedConsole;

// What every console offers, filled in by the application so that a console never
// includes the shell or a dialog's folder. Tests fill in only what they watch; an
// empty entry does nothing.
struct SharedDialogs {
    std::function<void(const ConsoleSession&)> registerReader;  // "Чтение регистров"
    // Serial-line options in a dialog mode; 1 when the unit took new settings and a
    // console that talks to it must reconnect.
    std::function<int(const ConsoleSession&, int dialogMode)> serialOptions;
    // "Соединить...": the connection dialog for the caller's mode (a sensor console's, 0
    // from the indicator console); true when the user saved new settings.
    std::function<bool(int callerMode)> connect;
    // "Поиск устройств..." from a console of units of `console`'s kind: true when the user
    // chose a unit found and its settings were saved.
    std::function<bool(scan::UnitKind console)> lineScan;
    std::function<void()> help;   // "Помощь"
    std::function<void()> about;  // "О программе..."
    // The windows every console opens by a command of theirs, the same in both menus: one
    // row each, with when it is offered and how it opens from the console that ran it.
    CommandTable<SharedConsole> windows;
    // Makes the recorder of the changes a console makes itself (zero correction, the
    // configuration wizard), naming the session's place; empty keeps none.
    std::function<std::unique_ptr<journal::Recorder>(const ConsoleSession&)> recorder;
    // Makes what tells the event log of a console's polling; empty logs nothing.
    std::function<std::unique_ptr<EventFeed>(const ConsoleSession&)> eventFeed;
};

}  // namespace kalvio::console
