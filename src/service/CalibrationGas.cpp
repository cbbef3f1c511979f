/*
 * Collects the optional details of the test gas as name and value pairs. Accept checks the expiry
 * date first, then rebuilds the list from the fields that are not blank and ends the dialog.
 */
#include "service/CalibrationGas.h"

#include <regex>

#include "platform/MessageSink.h"
#include "resources/Resources.h"
#include "resources/ids/CalibrationGasIds.h"

namespace kalvio::service {

using namespace ids::calibration_gas;

namespace {

// Text of blanks only gives an empty string; inner blanks stay, so "  A 1 " becomes "A 1".
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

CCalibrationGas::CCalibrationGas() : Dialog(resources::DialogTemplateById(kTemplate)) {}

void CCalibrationGas::OnCommand(int id) {
    if (id == kNext) Accept();
}

void CCalibrationGas::Accept() {
    // Must match the whole text with two-digit month and day: 2027-06-30 passes, 2027-6-30 does
    // not.
    static const std::regex day(R"(\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01]))");
    const std::string expiry = Trimmed(FieldText(kExpiry, kMaxChars));
    if (!expiry.empty() && !std::regex_match(expiry, day)) {
        platform::ShowMessage(kBadExpiry);
        SetFocus(kExpiry);
        return;
    }
    // Cleared only once the date has passed, so a refused entry leaves the list untouched.
    gas.clear();
    const std::pair<const char*, int> fields[] = {
        {kGasName, kName}, {kConcentrationName, kConcentration}, {kLotName, kLot}};
    for (const auto& [name, id] : fields)
        if (std::string text = Trimmed(FieldText(id, kMaxChars)); !text.empty()) gas.push_back({name, text});
    if (!expiry.empty()) gas.push_back({kExpiryName, expiry});
    EndDialog(kalvio::ui::kIdOk);
}

}  // namespace kalvio::service
