// The application shell's dialogs: the About box (100) and the device-type choice (129).
#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/AboutIds.h"
#include "resources/ids/SharedIds.h"
#include "resources/ids/StartIds.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids;

static ui::DialogTemplate AboutTemplate() {
    DialogTemplate d = Dialog(about::kTemplate, "About Kalvio ", 206, 56);
    // The picture is 48 x 48 pixels, about 32 x 30 dialog units, in a sunken frame.
    d.controls.push_back(Picture(kProgramPicture, 10, 10, 34, 32, ui::kSunken));
    d.controls.push_back(Label("Kalvio Version 1.1.4", 54, 14, 90));
    d.controls.push_back(DefaultButton(kOk, "OK", 148, 10, 50, 14));
    return d;
}
// Passes the function itself, not a finished template. AboutTemplate is static, so code outside
// this file reaches it through this registration and not by name.
const DialogRegistration kAboutTemplateRegistration(AboutTemplate);

static ui::DialogTemplate StartTemplate() {
    DialogTemplate d = Dialog(start::kTemplate, "Kalvio 1.1.4", 170, 92);
    d.iconId = kProgramIcon;
    d.controls.push_back(Label("Введите тип устройства", 14, 9, 142));
    d.controls.push_back(Group("", 14, 19, 142, 42));
    // Only the first choice carries the group start; the sensor choice follows it directly without
    // one, which makes the two exclude each other.
    d.controls.push_back(Radio(start::kIndicatorChoice, "БИ - К4", 24, 29, 120, ui::kGroupStart));
    d.controls.push_back(Radio(start::kSensorChoice, "ДЕКТА 05 / БС-К4", 24, 44, 120));
    // The two buttons are centred by hand: 24 + 55 = 79, a gap of 12, then 91 + 55 = 146, which
    // leaves 24 of the width of 170. A new window width means new positions here.
    d.controls.push_back(DefaultButton(start::kApply, "Применить", 24, 69, 55, 14));
    d.controls.push_back(Button(start::kCancelButton, "Отмена", 91, 69, 55, 14));
    return d;
}
const DialogRegistration kStartTemplateRegistration(StartTemplate);

}  // namespace kalvio::resources
