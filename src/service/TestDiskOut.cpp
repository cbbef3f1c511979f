/*
 * Sends the unit the commands for each press of the output test and for its end, and records each
 * attempt with its outcome. The commands depend on consoleMode and, on a routed console, on
 * whether a press has already been confirmed. presses_ carries that from one press to the next:
 * Test raises it only after a successful send, and Exit does not consult it.
 */
#include "service/TestDiskOut.h"

#include <cstdint>
#include <string>
#include <vector>

#include "journal/Recorder.h"
#include "link/HeldReport.h"
#include "link/Connect1.h"
#include "link/LinkMessages.h"
#include "link/UnitModes.h"
#include "model/SensorMap.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"

namespace kalvio::service {

using namespace ids::discrete_output_test;
namespace unit = model::sensor;

namespace {

// Behind an indicator unit the test runs in steps; a unit on its own line (also at the
// new-unit address) takes the direct unit's values.
std::vector<std::uint16_t> PressCommands(int consoleMode, bool first) {
    if (consoleMode != link::kRoutedMode) return {unit::kCommandDirectOutputTest};
    // The begin and start commands go out once; after a confirmed first press only the step is
    // sent.
    if (first) return {link::CConnect::kCommandBeginWrite, unit::kCommandOutputTestStart, unit::kCommandOutputTestStep};
    return {unit::kCommandOutputTestStep};
}

std::vector<std::uint16_t> ExitCommands(int consoleMode) {
    const std::uint16_t closing = consoleMode == link::kRoutedMode ? std::uint16_t{link::CConnect::kCommandClose}
                                                                   : std::uint16_t{unit::kCommandDirectOutputTestEnd};
    return {unit::kCommandOutputTestEnd, closing, link::CConnect::kCommandEnd};
}

}  // namespace

CTestDiskOut::CTestDiskOut() : Dialog(kalvio::resources::DialogTemplateById(kTemplate)) {}

void CTestDiskOut::OnCommand(int id) {
    if (id == kTest) Test();
    if (id == kExit) Exit();
}

void CTestDiskOut::Test() {
    if (!link) {
        platform::ShowMessage(link::link_text::kNotConnected);
        return;
    }
    bool sent = false;
    const auto commands = PressCommands(consoleMode, presses_ == 0);
    // Numbers the press being tried: with presses_ at 0 a failed press is recorded as 1, and so is
    // the next try.
    const journal::Change change{kProcedure, {}, {{kStepName, std::to_string(presses_ + 1)}}};
    if (!ui::RunOffWindow(traffic_, [&] {
            const link::HeldReport report;
            sent = link->SendCommands(commands);
            journal::RecordChange(record, change, sent, report.WhyOr(journal::kNotConfirmed));
        }))
        return;
    // A first press the unit did not take is made again in full.
    if (sent) ++presses_;
}

void CTestDiskOut::Exit() {
    const auto commands = ExitCommands(consoleMode);
    // Only a stuck worker keeps the window open. An end the unit did not confirm is recorded as
    // such and the window still closes.
    if (link && !ui::RunOffWindow(traffic_, [&] {
            const link::HeldReport report;
            const bool sent = link->SendCommands(commands) != 0;
            journal::RecordChange(record, {kProcedure, {}, {{kStepName, kEndStep}}}, sent,
                                  report.WhyOr(journal::kNotConfirmed));
        }))
        return;
    EndDialog(0);
}

}  // namespace kalvio::service
