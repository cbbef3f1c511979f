#pragma once
#include "console/SharedDialogs.h"
#include "readings/ConsoleLog.h"

namespace kalvio::console {

// The ids a console's menu gives the commands every console has; the readings log's
// and the traffic monitor's are the same in both.
struct SharedCommandIds {
    int readRegisters = 0;
    int help = 0;
    int about = 0;
};

// What a shared command acts on in the console that received it.
struct ConsoleContext {
    const ConsoleSession& session;
    readings::ConsoleLog& readingsLog;
};

// Runs `id` when it is one of the commands every console has; false when it is not.
bool RunSharedCommand(int id, const SharedCommandIds& ids, const SharedDialogs& dialogs, ConsoleContext console);

}  // namespace kalvio::console
