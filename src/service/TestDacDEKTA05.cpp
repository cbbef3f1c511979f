/*
 * Checks a typed current, has the unit store it and records the outcome. The button and OK both
 * lead to Test, which settles the range before the worker gets the write.
 */
#include "service/TestDacDEKTA05.h"

#include <cstdint>
#include <string>

#include "link/Connect1.h"
#include "link/HeldReport.h"
#include "model/SensorMap.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"

namespace kalvio::service {

using namespace ids::dac_current_test;
namespace unit = model::sensor;

namespace {
constexpr std::size_t kFieldChars = 9;
}  // namespace

CTestDacDekta05::CTestDacDekta05() : Dialog(kalvio::resources::DialogTemplateById(kTemplate)) {}

void CTestDacDekta05::OnCommand(int id) {
    if (id == kTest) Test();
}

void CTestDacDekta05::Test() {
    const int current = FieldInteger(kCurrentField, kFieldChars);
    if (current < kMinCurrent || current > kMaxCurrent) {
        platform::ShowMessage(kOutOfRange);
        return;
    }
    if (!link) return;
    // The range check leaves only 4 to 20 here, so the narrowing cast loses nothing.
    const std::uint16_t word = static_cast<std::uint16_t>(current);
    // The link reports a failed block or store itself; the dialog stays for another value.
    const journal::Change change{kProcedure, {}, {{kCurrentName, std::to_string(current)}}};
    ui::RunOffWindow(traffic_, [&] {
        // Must exist before the write, so that WhyOr can then give the link's reason, or
        // kNotConfirmed when there is none.
        const link::HeldReport report;
        const bool stored = link->WriteAndStore(unit::kTestCurrent, 1, &word) != 0;
        journal::RecordChange(record, change, stored, report.WhyOr(journal::kNotConfirmed));
    });
}

}  // namespace kalvio::service
