// The template of the bump test "Проверка газом" (205).
#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/BumpTestIds.h"

namespace kalvio::resources {
using namespace parts;

// Captions stand at x = 10 and their values at x = 170. The gas concentration is the only value
// the user can type; the others are texts with ids of their own, so they can be rewritten while
// the window is open.
static ui::DialogTemplate BumpTestTemplate() {
    namespace b = ids::bump_test;
    DialogTemplate d = Dialog(b::kTemplate, "Проверка газом", 250, 196);
    d.controls.push_back(Label("Концентрация газа, % НКПР", 10, 10, 150));
    d.controls.push_back(Edit(b::kGas, 170, 8, 70));
    d.controls.push_back(Label("Допуск, %", 10, 26, 150));
    d.controls.push_back(Text(b::kTolerance, "10", 170, 26, 70));
    d.controls.push_back(Label("Время на проверку, с", 10, 38, 150));
    d.controls.push_back(Text(b::kTimeLimit, "60", 170, 38, 70));
    d.controls.push_back(Label("Показания, % НКПР", 10, 56, 150));
    // The dash stands where there is no value yet, so that an untouched field is not taken for a
    // measured 0.
    d.controls.push_back(Text(b::kReading, "—", 170, 56, 70));
    d.controls.push_back(Label("Пик, % НКПР", 10, 68, 150));
    d.controls.push_back(Text(b::kPeak, "—", 170, 68, 70));
    d.controls.push_back(Label("Порог 1 сработал через, с", 10, 80, 150));
    d.controls.push_back(Text(b::kThreshold1At, "—", 170, 80, 70));
    d.controls.push_back(Label("Порог 2 сработал через, с", 10, 92, 150));
    d.controls.push_back(Text(b::kThreshold2At, "—", 170, 92, 70));
    d.controls.push_back(Label("Осталось, с", 10, 104, 150));
    // Opens with the same 60 as the time limit above; the two starting texts have to be changed
    // together.
    d.controls.push_back(Text(b::kRemaining, "60", 170, 104, 70));
    // Empty at first, but its space is kept: it covers 122 to 138, and the stage text begins at
    // 142, so a verdict appearing moves nothing.
    d.controls.push_back(Text(b::kVerdict, "", 10, 122, 230, 16, ui::kMultiline));
    d.controls.push_back(
        Text(b::kStage, "Нажмите \"Начать\" и подайте газ на прибор", 10, 142, 230, 24, ui::kMultiline));
    d.controls.push_back(DefaultButton(b::kStart, "Начать", 55, 174, 55, 14));
    d.controls.push_back(Button(kCancel, "Закрыть", 140, 174, 55, 14));
    return d;
}
const DialogRegistration kBumpTestTemplateRegistration(BumpTestTemplate);

}  // namespace kalvio::resources
