// The output tests: discrete outputs (152), DAC in percent of scale (153) and DAC by
// output current (168).
#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/DacCurrentTestIds.h"
#include "resources/ids/DacPercentTestIds.h"
#include "resources/ids/DiscreteOutputTestIds.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids;

// Builds three output test dialogs and registers each builder for the resource table. All have a
// default test button, so Enter starts the test, beside a button to leave. They differ in what is
// above: a fixed instruction, a percentage display, or a field for a typed current.
static ui::DialogTemplate DiscreteOutputTestTemplate() {
    DialogTemplate d = Dialog(discrete_output_test::kTemplate, "Тест дискретных выходов - Kalvio", 200, 70);
    // The sentence is too long for one line, hence the height of 18 together with kMultiline.
    d.controls.push_back(Label("После нажатия кнопки \"Тест\" должны загореться все индикаторы устройства", 10, 10, 180,
                               18, ui::kMultiline));
    d.controls.push_back(DefaultButton(discrete_output_test::kTest, "Тест", 38, 46, 55, 14));
    d.controls.push_back(Button(discrete_output_test::kExit, "Выход", 107, 46, 55, 14));
    return d;
}
const DialogRegistration kDiscreteOutputTestTemplateRegistration(DiscreteOutputTestTemplate);

static ui::DialogTemplate DacPercentTestTemplate() {
    DialogTemplate d = Dialog(dac_percent_test::kTemplate, "Тест ЦАП - Kalvio", 160, 62);
    // Right-aligned to end at x 70, so a longer number grows leftwards and stays next to the unit
    // text at 74.
    d.controls.push_back(Text(dac_percent_test::kPercent, "0", 30, 14, 40, 8, ui::kRight));
    d.controls.push_back(Label("% шкалы", 74, 14, 40));
    d.controls.push_back(DefaultButton(dac_percent_test::kTest, "Тест", 18, 38, 55, 14));
    d.controls.push_back(Button(dac_percent_test::kExit, "Выход", 87, 38, 55, 14));
    return d;
}
const DialogRegistration kDacPercentTestTemplateRegistration(DacPercentTestTemplate);

static ui::DialogTemplate DacCurrentTestTemplate() {
    DialogTemplate d = Dialog(dac_current_test::kTemplate, "Тест ЦАП - Kalvio", 160, 72);
    // The range is wording only; the field below is given just an id, a place and a width.
    d.controls.push_back(Label("Задайте ток от 4  до 20 мА", 12, 12, 136));
    d.controls.push_back(Edit(dac_current_test::kCurrentField, 12, 24, 60));
    d.controls.push_back(DefaultButton(dac_current_test::kTest, "Тест", 18, 48, 55, 14));
    d.controls.push_back(Button(kCancel, "Отмена", 87, 48, 55, 14));
    return d;
}
const DialogRegistration kDacCurrentTestTemplateRegistration(DacCurrentTestTemplate);

}  // namespace kalvio::resources
