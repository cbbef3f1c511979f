/*
 * Remembers the last device type picked and ends with its code only when the choice is applied.
 */
#include "app/StartDlg.h"

#include "platform/MessageSink.h"
#include "resources/Resources.h"
#include "resources/ids/StartIds.h"

namespace kalvio::app {

using namespace ids::start;

CStartDlg::CStartDlg() : Dialog(resources::DialogTemplateById(kTemplate)) {}

void CStartDlg::OnCommand(int id) {
    switch (id) {
        case kIndicatorChoice: chosen_ = kIndicatorUnit; break;
        case kSensorChoice: chosen_ = kSensorUnit; break;
        case kCancelButton: EndDialog(ui::kIdCancel); break;
        case kApply:
            // Zero can stand for no choice because the unit codes are 3 and 5. After the message
            // the dialog stays open.
            if (chosen_ == 0)
                platform::ShowMessage("Выберите тип устройства");
            else
                EndDialog(chosen_);
            break;
        default: break;
    }
}

}  // namespace kalvio::app
