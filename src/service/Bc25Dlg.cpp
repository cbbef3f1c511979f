/*
 * Gives the sensor unit at address 25 a bus address of its own. The write button and OnOK both
 * lead to Write, which checks the typed number and then runs the exchange through the worker. The
 * route to unit 25 must be selected before the register is written, and with a link present the
 * attempt goes into the service record whether it worked or not. Write ends the dialog with 1 only
 * after a successful write.
 */
#include "service/Bc25Dlg.h"

#include <cstdint>
#include <string>

#include "journal/Recorder.h"
#include "link/HeldReport.h"
#include "link/Connect1.h"
#include "model/SensorMap.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"

namespace kalvio::service {

using namespace ids::new_unit_address;
namespace unit = model::sensor;

namespace {
constexpr std::size_t kFieldChars = 79;
}  // namespace

CBc25Dlg::CBc25Dlg() : Dialog(kalvio::resources::DialogTemplateById(kTemplate)) {}

void CBc25Dlg::OnInitDialog() { SetText(kCurrentAddress, std::to_string(currentAddress)); }

void CBc25Dlg::OnCommand(int id) {
    if (id == kWrite) Write();
}

void CBc25Dlg::Write() {
    const int address = FieldInteger(kNewAddressField, kFieldChars);
    if (address == unit::kNewUnitAddress) {
        platform::ShowMessage(kIs25);
        return;
    }
    if (address < unit::kMinAddress) {
        platform::ShowMessage(kNotPositive);
        return;
    }
    // The unit's address register holds a bus address; anything larger never answers.
    if (address > unit::kMaxAddress) {
        platform::ShowMessage(kTooLarge);
        return;
    }
    // Stays false without a link, without selectUnit, or when routing or the write fails, so each
    // of these ends in kFailed with the dialog still open.
    bool written = false;
    const std::uint16_t word = static_cast<std::uint16_t>(address);
    const journal::Change change{
        kProcedure, {{kAddressName, std::to_string(currentAddress)}}, {{kAddressName, std::to_string(address)}}};
    if (!ui::RunOffWindow(traffic_, [&] {
            if (!link) return;
            const link::HeldReport report;
            // Without the route to 25 the write would rename whichever unit is still routed.
            if (selectUnit && selectUnit(unit::kNewUnitAddress))
                written = link->WriteRegisters(link::RegisterBase + unit::kAddress, 1, &word) != 0;
            journal::RecordChange(record, change, written, report.WhyOr(kFailed));
        }))
        return;
    if (!written) {
        platform::ShowMessage(kFailed);
        return;
    }
    EndDialog(1);
}

}  // namespace kalvio::service
