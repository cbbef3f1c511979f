#pragma once
#include <functional>

#include "journal/Recorder.h"
#include "link/LinkFwd.h"
#include "scan/UnitIdentity.h"

namespace kalvio::console {

// What every console offers, filled in by the application so that a console never
// includes the shell or a dialog's folder. Tests fill in only what they watch; an
// empty entry does nothing.
struct SharedDialogs {
    std::function<void(link::CConnect*, int consoleMode)> registerReader;  // "Чтение регистров"
    // Serial-line options in a dialog mode; 1 when the unit took new settings and a
    // console that talks to it must reconnect.
    std::function<int(link::CConnect*, int dialogMode)> serialOptions;
    // "Соединить...": the connection dialog for the caller's mode (a sensor console's, 0
    // from the indicator console); true when the user saved new settings.
    std::function<bool(int callerMode)> connect;
    // "Поиск устройств..." from a console of units of `console`'s kind: true when the user
    // chose a unit found and its settings were saved.
    std::function<bool(scan::UnitKind console)> lineScan;
    std::function<void()> trafficMonitor;  // "Монитор обмена"
    std::function<void()> serviceJournal;  // "Журнал работ"
    std::function<void()> help;            // "Помощь"
    std::function<void()> language;        // "Язык / Language..."
    std::function<void()> about;           // "О программе..."
    // Where the changes a console makes itself go (zero correction, the configuration
    // wizard); null keeps none.
    journal::Recorder* record = nullptr;
};

}  // namespace kalvio::console
