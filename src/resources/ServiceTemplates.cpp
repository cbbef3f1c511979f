// The service procedures on a sensor unit: thresholds (151), password (147), DAC
// calibration (150) and the new unit's address (171).
#include "resources/Catalog.h"
#include "resources/TemplateParts.h"

namespace kalvio::resources {
using namespace parts;

ui::DialogTemplate ThresholdsTemplate() {
    DialogTemplate d = Dialog(151, "Установка порогов - Kalvio", 170, 78);
    d.controls.push_back(Label("Порог 1", 14, 14, 50));
    d.controls.push_back(Edit(1135, 70, 12, 60));
    d.controls.push_back(Label("Порог 2", 14, 34, 50));
    d.controls.push_back(Edit(1133, 70, 32, 60));
    d.controls.push_back(DefaultButton(1134, "Применить", 24, 56, 55, 14));
    d.controls.push_back(Button(1137, "Отменить", 91, 56, 55, 14));
    return d;
}

ui::DialogTemplate PasswordTemplate() {
    DialogTemplate d = Dialog(147, "Ввод пароля", 150, 66);
    d.controls.push_back(Text(1136, "Введите пароль", 12, 10, 126));
    d.controls.push_back(Edit(1117, 12, 22, 126, 12, ui::kPassword));
    // "OK" is the default button so that Enter checks the password instead of ending
    // the dialog with the OK result unchecked.
    d.controls.push_back(DefaultButton(1118, "OK", 18, 44, 50, 14));
    d.controls.push_back(Button(kCancel, "Выход", 82, 44, 50, 14));
    return d;
}

ui::DialogTemplate DacCalibrationTemplate() {
    DialogTemplate d = Dialog(150, "Калибровка ЦАП - Kalvio", 180, 94);
    d.controls.push_back(Label("Выход ЦАП", 14, 12, 44));
    d.controls.push_back(Text(1129, "4 мА", 62, 12, 40));
    d.controls.push_back(Label("Задайте код ЦАП", 14, 32, 100));
    d.controls.push_back(Edit(1132, 14, 44, 90));
    // Enter tries the typed code; accepting a stage takes a deliberate click.
    d.controls.push_back(DefaultButton(1131, "->>", 110, 43, 30, 14));
    d.controls.push_back(Button(1128, "Применить", 28, 70, 55, 14));
    d.controls.push_back(Button(kCancel, "Выход", 97, 70, 55, 14));
    return d;
}

ui::DialogTemplate NewUnitAddressTemplate() {
    DialogTemplate d = Dialog(171, "Запись адреса 25 БС- Kalvio", 180, 80);
    d.controls.push_back(Label("Текущий адрес БС", 12, 14, 84));
    d.controls.push_back(Text(1163, " 0", 100, 14, 50));
    d.controls.push_back(Label("Новый адрес БС", 12, 34, 84));
    d.controls.push_back(Edit(1164, 100, 32, 60));
    d.controls.push_back(DefaultButton(1162, "Записать", 30, 58, 55, 14));
    d.controls.push_back(Button(kCancel, "Выход", 95, 58, 55, 14));
    return d;
}

}  // namespace kalvio::resources
