#include "console/SharedCommands.h"

#include "resources/ids/LineScanIds.h"
#include "resources/ids/ReadingsLogIds.h"

namespace kalvio::console {

namespace {

// A dialog of the table; an empty entry opens nothing.
void Open(const std::function<void()>& dialog) {
    if (dialog) dialog();
}

}  // namespace

CommandTable<SharedConsole> SharedCommands(const SharedCommandIds& ids) {
    using S = ConsoleState;
    // Connecting anew and the scan both need the port to themselves.
    const Availability portFree{S::Stopped};
    return {
        {ids.connect, portFree,
         [](SharedConsole& console) {
             console.BeforeConnectionDialog();
             const auto& connect = console.Shared().connect;
             if (connect && connect(console.Session().Mode())) console.OnConnectionChosen();
         }},
        {kalvio::ids::line_scan::kOpenCommand, portFree,
         [](SharedConsole& console) {
             const auto& scan = console.Shared().lineScan;
             if (scan && scan(console.UnitKind())) console.OnConnectionChosen();
         }},
        {ids.readRegisters, ids.readRegistersAvailable,
         [](SharedConsole& console) {
             const auto& reader = console.Shared().registerReader;
             if (reader) reader(console.Session());
         }},
        {kalvio::ids::readings_log::kStart, Availability::ByOwner(),
         [](SharedConsole& console) { console.ReadingsLog().OnStart(); }},
        {kalvio::ids::readings_log::kStop, Availability::ByOwner(),
         [](SharedConsole& console) { console.ReadingsLog().OnStop(); }},
        {ids.help, Availability::Always(), [](SharedConsole& console) { Open(console.Shared().help); }},
        {ids.about, Availability::Always(), [](SharedConsole& console) { Open(console.Shared().about); }},
    };
}

}  // namespace kalvio::console
