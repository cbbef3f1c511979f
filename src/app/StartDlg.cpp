#include "app/StartDlg.h"

#include "platform/MessageSink.h"
#include "resources/Resources.h"

namespace kalvio::app {

namespace {
constexpr int kApply = 1000;
constexpr int kCancelButton = 1001;
constexpr int kSensorChoice = 1002;
constexpr int kIndicatorChoice = 1003;
}  // namespace

CStartDlg::CStartDlg() : Dialog(resources::DialogTemplateById(129)) {}

void CStartDlg::OnCommand(int id) {
    switch (id) {
        case kIndicatorChoice: chosen_ = kIndicatorUnit; break;
        case kSensorChoice: chosen_ = kSensorUnit; break;
        case kCancelButton: EndDialog(ui::kIdCancel); break;
        case kApply:
            if (chosen_ == 0)
                platform::ShowMessage("Выберите тип устройства");
            else
                EndDialog(chosen_);
            break;
        default: break;
    }
}

}  // namespace kalvio::app
