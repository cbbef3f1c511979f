#include "resources/ids/BumpTestIds.h"
#include "resources/ids/SensorConsoleIds.h"
#include "resources/ids/UnitSettingsIds.h"
#include "sensor/Dekta.h"

namespace kalvio::sensor {

const console::CommandTable<CDektaDlg>& CDektaDlg::Commands() {
    namespace c = ids::sensor_console;
    namespace us = ids::unit_settings;
    using console::Availability;
    using S = console::ConsoleState;
    const Availability adjusting{S::Adjustment, S::IndicatorAdjustment};
    const Availability connected{S::Running, S::IndicatorLinked, S::Adjustment, S::IndicatorAdjustment};
    const auto withSession = [](SensorServiceDialogs::ForSession SensorServiceDialogs::*dialog) {
        return [dialog](CDektaDlg& console) { console.WithSession(console.dialogs_.*dialog); };
    };
    static const console::CommandTable<CDektaDlg> table = console::WithSharedCommands<CDektaDlg>(
        {
            {c::kStart, {S::Stopped}, &CDektaDlg::OnStart},
            // A routed unit is stopped by closing its console: the indicator console polls on.
            {c::kStop, {S::Running, S::Adjustment}, &CDektaDlg::OnStop},
            {c::kExit, Availability::Always(), [](CDektaDlg& console) { console.Close(kalvio::ui::kIdCancel); }},
            {c::kThresholds, adjusting, withSession(&SensorServiceDialogs::thresholds)},
            {c::kAdcCalibration, adjusting, &CDektaDlg::OnAdcCalibration},
            {c::kDacCalibration, adjusting, withSession(&SensorServiceDialogs::dacCalibration)},
            {c::kDacTest, adjusting, &CDektaDlg::OnDacTest},
            {c::kOutputTest, adjusting, withSession(&SensorServiceDialogs::outputTest)},
            // Reads only, from the polls: no password, but a unit that is polled.
            {ids::bump_test::kOpenCommand, connected, &CDektaDlg::OnBumpTest},
            {c::kPassword, {S::Running, S::IndicatorLinked}, &CDektaDlg::OnPassword},
            // Through an indicator unit the unit's line settings are the indicator's business.
            {c::kWriteOptions, {S::Adjustment}, &CDektaDlg::OnWriteOptions},
            {us::kSaveCommand, connected, withSession(&SensorServiceDialogs::saveSettings)},
            // A file's settings are written as its service dialogs would: in adjustment mode.
            {us::kRestoreCommand, adjusting, &CDektaDlg::OnRestoreSettings},
            // Offered once the graph holds a sample.
            {c::kSaveGraph, Availability::ByOwner(), &CDektaDlg::OnSaveGraph},
            {c::kZeroButton,
             {S::Running, S::Adjustment, S::IndicatorAdjustment},
             &CDektaDlg::OnZeroCorrection,
             console::Place::Button},
        },
        {c::kConnect, c::kReadRegisters, c::kHelp, c::kAbout, connected});
    return table;
}

}  // namespace kalvio::sensor
