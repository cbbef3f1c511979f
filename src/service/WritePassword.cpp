/*
 * Ends the dialog with the OK result only when the typed text matches the adjustment-mode
 * password.
 */
#include "service/WritePassword.h"

#include "platform/MessageSink.h"
#include "resources/Resources.h"
#include "resources/ids/PasswordIds.h"
#include "service/AdjustmentPassword.h"

namespace kalvio::service {

using namespace ids::password;

namespace {
// The field reads into a buffer of 80 bytes.
constexpr std::size_t kFieldChars = 79;
}  // namespace

CWritePassword::CWritePassword() : Dialog(kalvio::resources::DialogTemplateById(kTemplate)) {}

void CWritePassword::OnCommand(int id) {
    if (id == kOkButton) CheckPassword();
}

// Both the button and OnOK come through here, so neither can skip the comparison. After a mismatch
// the dialog stays open for another try.
void CWritePassword::CheckPassword() {
    if (kalvio::service::AdjustmentPasswordMatches(FieldText(kPasswordField, kFieldChars))) {
        EndDialog(kalvio::ui::kIdOk);
        return;
    }
    kalvio::platform::ShowMessage(kWrongPassword);
}

}  // namespace kalvio::service
