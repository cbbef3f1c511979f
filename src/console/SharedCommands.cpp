/*
 * Maps the id of a command common to the consoles to the dialog or log action it starts. The ids
 * come partly from the console's own set and partly from shared constants, and the first match
 * wins.
 */
#include "console/SharedCommands.h"

#include "resources/ids/LanguageChoiceIds.h"
#include "resources/ids/ReadingsLogIds.h"
#include "resources/ids/ServiceJournalIds.h"
#include "resources/ids/TrafficMonitorIds.h"

namespace kalvio::console {

// Returns true for a known id even when its dialog entry is empty and nothing opens; false leaves
// the id to the caller.
bool RunSharedCommand(int id, const SharedCommandIds& ids, const SharedDialogs& dialogs, ConsoleContext console) {
    const auto run = [](const std::function<void()>& dialog) {
        if (dialog) dialog();
    };
    if (id == ids.readRegisters) {
        // Checked here and not through run, because this dialog takes the console's link and mode.
        if (dialogs.registerReader) dialogs.registerReader(console.link, console.consoleMode);
    } else if (id == ids.help) {
        run(dialogs.help);
    } else if (id == kalvio::ids::language_choice::kOpenCommand) {
        run(dialogs.language);
    } else if (id == ids.about) {
        run(dialogs.about);
    } else if (id == kalvio::ids::traffic_monitor::kOpenCommand) {
        run(dialogs.trafficMonitor);
    } else if (id == kalvio::ids::service_journal::kOpenCommand) {
        run(dialogs.serviceJournal);
    } else if (id == kalvio::ids::readings_log::kStart) {
        console.readingsLog.OnStart();
    } else if (id == kalvio::ids::readings_log::kStop) {
        console.readingsLog.OnStop();
    } else {
        return false;
    }
    return true;
}

}  // namespace kalvio::console
