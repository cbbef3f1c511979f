/*
 * Ties each console command to the states in which it is offered and to the code that runs it.
 * SetMenuState shows the commands by this table and OnCommand runs them by it, so a change to an
 * entry reaches both.
 */
#include "indicator/KalvioDlg.h"
#include "resources/ids/IndicatorConsoleIds.h"
#include "resources/ids/SurveyIds.h"
#include "resources/ids/UnitSettingsIds.h"

namespace kalvio::indicator {

// Stop has to be offered while connecting as well: a failed connect leaves the console in that
// state, where Start is not offered, and StopPolling leads back to Stopped.
const console::CommandTable<CKalvioDlg>& CKalvioDlg::Commands() {
    namespace c = ids::indicator_console;
    namespace us = ids::unit_settings;
    using console::Availability;
    using S = console::ConsoleState;
    // Configuring and the option dialogs talk to a unit whose configuration was read.
    const Availability connected{S::Running};
    // Built on the first call and shared by later ones, which works because the handlers get their
    // console as an argument and capture none.
    static const console::CommandTable<CKalvioDlg> table = console::WithSharedCommands<CKalvioDlg>(
        {
            {c::kStart, {S::Stopped}, &CKalvioDlg::Connect},
            {c::kStop, {S::Connecting, S::Running}, &CKalvioDlg::StopPolling},
            {c::kExit, Availability::Always(), [](CKalvioDlg& console) { console.Close(0); }},
            {ids::survey::kOpenCommand, connected, &CKalvioDlg::Survey},
            {c::kConfigure, connected, &CKalvioDlg::Configure},
            {c::kComOptions, connected, &CKalvioDlg::OnComOptions},
            {c::kTcpOptions, connected,
             [](CKalvioDlg& console) { console.OnNetworkOptions(console.dialogs_.ethernetOptions); }},
            {c::kLowerLineOptions, connected, &CKalvioDlg::OnLowerLineOptions},
            {us::kSaveCommand, connected,
             [](CKalvioDlg& console) {
                 // Tested first because calling an empty std::function throws.
                 if (console.dialogs_.saveSettings) console.dialogs_.saveSettings(console.session_);
             }},
            {us::kRestoreCommand, connected, &CKalvioDlg::OnRestoreSettings},
            {c::kDefaults, connected, [](CKalvioDlg& console) { console.OnNetworkOptions(console.dialogs_.defaults); }},
        },
        // The register reader needs no link of its own here: it is offered in every state.
        {c::kConnect, c::kReadRegisters, c::kHelp, c::kAbout, Availability::Always()});
    return table;
}

}  // namespace kalvio::indicator
