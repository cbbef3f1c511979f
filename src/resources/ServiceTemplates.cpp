// The service procedures on a sensor unit: thresholds (151), password (147), DAC
// calibration (150) and the new unit's address (171).
#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/DacCalibrationIds.h"
#include "resources/ids/NewUnitAddressIds.h"
#include "resources/ids/PasswordIds.h"
#include "resources/ids/ThresholdsIds.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids;

// Builds four small service dialogs and registers each builder for the resource table. Each one
// pairs a value to type with a default button that acts on it, so Enter submits, and a second
// button that leaves. Texts that the dialog code may replace, such as the prompt, the stage and
// the current address, carry ids.
static ui::DialogTemplate ThresholdsTemplate() {
    DialogTemplate d = Dialog(thresholds::kTemplate, "Установка порогов - Kalvio", 170, 78);
    d.controls.push_back(Label("Порог 1", 14, 14, 50));
    d.controls.push_back(Edit(thresholds::kThreshold1Field, 70, 12, 60));
    d.controls.push_back(Label("Порог 2", 14, 34, 50));
    d.controls.push_back(Edit(thresholds::kThreshold2Field, 70, 32, 60));
    d.controls.push_back(DefaultButton(thresholds::kApply, "Применить", 24, 56, 55, 14));
    // This dialog has its own cancel id; the other three use the common kCancel.
    d.controls.push_back(Button(thresholds::kCancelButton, "Отменить", 91, 56, 55, 14));
    return d;
}
const DialogRegistration kThresholdsTemplateRegistration(ThresholdsTemplate);

static ui::DialogTemplate PasswordTemplate() {
    DialogTemplate d = Dialog(password::kTemplate, "Ввод пароля", 150, 66);
    d.controls.push_back(Text(password::kPrompt, "Введите пароль", 12, 10, 126));
    // The height has to be spelled out here, because the flags come after it in the argument list.
    d.controls.push_back(Edit(password::kPasswordField, 12, 22, 126, 12, ui::kPassword));
    // "OK" is the default button so that Enter checks the password instead of ending
    // the dialog with the OK result unchecked.
    d.controls.push_back(DefaultButton(password::kOkButton, "OK", 18, 44, 50, 14));
    d.controls.push_back(Button(kCancel, "Выход", 82, 44, 50, 14));
    return d;
}
const DialogRegistration kPasswordTemplateRegistration(PasswordTemplate);

// One window serves the calibration stages: a stage text, one code field, a button to try the code
// and another to accept it.
static ui::DialogTemplate DacCalibrationTemplate() {
    DialogTemplate d = Dialog(dac_calibration::kTemplate, "Калибровка ЦАП - Kalvio", 180, 94);
    d.controls.push_back(Label("Выход ЦАП", 14, 12, 44));
    // Shows the first stage until the dialog sets another text through this id.
    d.controls.push_back(Text(dac_calibration::kStage, "4 мА", 62, 12, 40));
    d.controls.push_back(Label("Задайте код ЦАП", 14, 32, 100));
    d.controls.push_back(Edit(dac_calibration::kCodeField, 14, 44, 90));
    // Enter tries the typed code; accepting a stage takes a deliberate click.
    d.controls.push_back(DefaultButton(dac_calibration::kTry, "->>", 110, 43, 30, 14));
    d.controls.push_back(Button(dac_calibration::kApply, "Применить", 28, 70, 55, 14));
    d.controls.push_back(Button(kCancel, "Выход", 97, 70, 55, 14));
    return d;
}
const DialogRegistration kDacCalibrationTemplateRegistration(DacCalibrationTemplate);

// Shows the present address above the field for the new one, so the user can compare them before
// writing.
static ui::DialogTemplate NewUnitAddressTemplate() {
    DialogTemplate d = Dialog(new_unit_address::kTemplate, "Запись адреса 25 БС- Kalvio", 180, 80);
    d.controls.push_back(Label("Текущий адрес БС", 12, 14, 84));
    // A placeholder until the dialog puts the unit's address here; it is a text, so it cannot be
    // edited.
    d.controls.push_back(Text(new_unit_address::kCurrentAddress, " 0", 100, 14, 50));
    d.controls.push_back(Label("Новый адрес БС", 12, 34, 84));
    d.controls.push_back(Edit(new_unit_address::kNewAddressField, 100, 32, 60));
    d.controls.push_back(DefaultButton(new_unit_address::kWrite, "Записать", 30, 58, 55, 14));
    d.controls.push_back(Button(kCancel, "Выход", 95, 58, 55, 14));
    return d;
}
const DialogRegistration kNewUnitAddressTemplateRegistration(NewUnitAddressTemplate);

}  // namespace kalvio::resources
