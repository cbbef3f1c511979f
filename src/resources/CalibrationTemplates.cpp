// The ADC calibration wizard: the question window (148), the live codes (149) and the
// gas applied (197).
#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/AdcCodesIds.h"
#include "resources/ids/AdcWizardIds.h"
#include "resources/ids/CalibrationGasIds.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids;

// A single text and a single answer field serve the wizard's questions. The first question is the
// starting text, and the text has an id so that later ones can replace it.
static ui::DialogTemplate AdcWizardTemplate() {
    // The longest question wraps onto a second line.
    DialogTemplate d = Dialog(adc_wizard::kTemplate, "Калибровка  АЦП - Kalvio", 240, 80);
    d.controls.push_back(
        Text(adc_wizard::kQuestion, "Введите количество точек (от 1 до 4)", 10, 10, 220, 18, ui::kMultiline));
    d.controls.push_back(Edit(adc_wizard::kAnswerField, 90, 34, 60));
    d.controls.push_back(DefaultButton(adc_wizard::kApply, "Применить", 55, 58, 55, 14));
    d.controls.push_back(Button(adc_wizard::kExit, "Выход", 130, 58, 55, 14));
    return d;
}
const DialogRegistration kAdcWizardTemplateRegistration(AdcWizardTemplate);

// Four optional entries in rows 16 units apart. Each field starts two units above its caption to
// line up the text, and ends at 96 + 134 = 230, which leaves the same margin of 10 as on the left.
static ui::DialogTemplate CalibrationGasTemplate() {
    namespace gas = calibration_gas;
    DialogTemplate d = Dialog(gas::kTemplate, "Поверочная смесь", 240, 124);
    d.controls.push_back(Label("Данные баллона для журнала (можно не заполнять)", 10, 8, 220));
    d.controls.push_back(Label("Газ", 10, 24, 80));
    d.controls.push_back(Edit(gas::kName, 96, 22, 134));
    d.controls.push_back(Label("Концентрация", 10, 40, 80));
    d.controls.push_back(Edit(gas::kConcentration, 96, 38, 134));
    d.controls.push_back(Label("Партия баллона", 10, 56, 80));
    d.controls.push_back(Edit(gas::kLot, 96, 54, 134));
    d.controls.push_back(Label("Годен до", 10, 72, 80));
    d.controls.push_back(Edit(gas::kExpiry, 96, 70, 134));
    d.controls.push_back(DefaultButton(gas::kNext, "Далее", 55, 100, 55, 14));
    // Takes the shared cancel id, while the exit buttons of the two other windows here have ids of
    // their own.
    d.controls.push_back(Button(kCancel, "Отмена", 130, 100, 55, 14));
    return d;
}
const DialogRegistration kCalibrationGasTemplateRegistration(CalibrationGasTemplate);

// The codes form a small table: hexadecimal at x = 128, decimal at x = 176, both 40 wide and
// centred under headings of the same place and width. Moving a column means changing its heading
// and both channel rows.
static ui::DialogTemplate AdcCodesTemplate() {
    DialogTemplate d = Dialog(adc_codes::kTemplate, "Текущий код АЦП - Kalvio", 230, 106);
    // Right-aligned in a box that ends at 18, where the caption with its leading space begins, so
    // number and word read as one phrase. The box is narrow, which suits the wizard's limit of 4
    // points.
    d.controls.push_back(Text(adc_codes::kPointNumber, "1", 10, 8, 8, 8, ui::kRight));
    d.controls.push_back(Label(" точка", 18, 8, 40));
    d.controls.push_back(Label("Нажмите \"Принять\" после стабилизации кода", 10, 22, 210));
    d.controls.push_back(Label("(hex)", 128, 38, 40, 8, ui::kCenter));
    d.controls.push_back(Label("(dec)", 176, 38, 40, 8, ui::kCenter));
    d.controls.push_back(Label("Текущий код АЦП (1 канал)", 10, 52, 112));
    d.controls.push_back(Text(adc_codes::kChannel1Hex, "0", 128, 52, 40, 8, ui::kCenter));  // channel 1, hex
    d.controls.push_back(Text(adc_codes::kChannel1Dec, "0", 176, 52, 40, 8, ui::kCenter));  // channel 1, dec
    d.controls.push_back(Label("Текущий код АЦП (2 канал)", 10, 66, 112));
    d.controls.push_back(Text(adc_codes::kChannel2Hex, "0", 128, 66, 40, 8, ui::kCenter));  // channel 2, hex
    d.controls.push_back(Text(adc_codes::kChannel2Dec, "0", 176, 66, 40, 8, ui::kCenter));  // channel 2, dec
    d.controls.push_back(DefaultButton(adc_codes::kApply, "Применить", 45, 84, 55, 14));
    d.controls.push_back(Button(adc_codes::kExit, "Выход", 130, 84, 55, 14));
    return d;
}
// Each window has its own registration object, placed after its builder because the static
// function must be declared before it is named.
const DialogRegistration kAdcCodesTemplateRegistration(AdcCodesTemplate);

}  // namespace kalvio::resources
