// The output tests: discrete outputs (152), DAC in percent of scale (153) and DAC by
// output current (168).
#include "resources/Catalog.h"
#include "resources/TemplateParts.h"

namespace kalvio::resources {
using namespace parts;

ui::DialogTemplate DiscreteOutputTestTemplate() {
    DialogTemplate d = Dialog(152, "Тест дискретных выходов - Kalvio", 200, 70);
    d.controls.push_back(
        Label("После нажатия кнопки \"Тест\" должны загореться все индикаторы устройства", 10, 10, 180, 18,
              ui::kMultiline));
    d.controls.push_back(DefaultButton(1140, "Тест", 38, 46, 55, 14));
    d.controls.push_back(Button(1141, "Выход", 107, 46, 55, 14));
    return d;
}

ui::DialogTemplate DacPercentTestTemplate() {
    DialogTemplate d = Dialog(153, "Тест ЦАП - Kalvio", 160, 62);
    d.controls.push_back(Text(1145, "0", 30, 14, 40, 8, ui::kRight));
    d.controls.push_back(Label("% шкалы", 74, 14, 40));
    d.controls.push_back(DefaultButton(1142, "Тест", 18, 38, 55, 14));
    d.controls.push_back(Button(1143, "Выход", 87, 38, 55, 14));
    return d;
}

ui::DialogTemplate DacCurrentTestTemplate() {
    DialogTemplate d = Dialog(168, "Тест ЦАП - Kalvio", 160, 72);
    d.controls.push_back(Label("Задайте ток от 4  до 20 мА", 12, 12, 136));
    d.controls.push_back(Edit(1158, 12, 24, 60));
    d.controls.push_back(DefaultButton(1157, "Тест", 18, 48, 55, 14));
    d.controls.push_back(Button(kCancel, "Отмена", 87, 48, 55, 14));
    return d;
}

}  // namespace kalvio::resources
