// The register browser: the reader (156) and the writer (157).
#include "resources/Catalog.h"
#include "resources/TemplateParts.h"

namespace kalvio::resources {
using namespace parts;

ui::DialogTemplate RegisterReaderTemplate() {
    DialogTemplate d = Dialog(156, "Чтение регистров  - Kalvio", 300, 238);
    d.controls.push_back(Label("Начальный регистр", 10, 12, 86));
    d.controls.push_back(Edit(1151, 100, 10, 40));
    d.controls.push_back(Label("Количество регистров", 10, 30, 86));
    d.controls.push_back(Edit(1146, 100, 28, 40));
    d.controls.push_back(Control(1147, ControlKind::ListView, "", 10, 48, 280, 160));
    d.controls.push_back(DefaultButton(1149, "Чтение", 50, 216, 55, 14));
    d.controls.push_back(Button(1148, "Запись", 122, 216, 55, 14));
    d.controls.push_back(Button(1150, "Выход", 194, 216, 55, 14));
    return d;
}

ui::DialogTemplate RegisterWriterTemplate() {
    DialogTemplate d = Dialog(157, "Запись - Kalvio", 160, 76);
    d.controls.push_back(Label("Регистр", 12, 14, 50));
    d.controls.push_back(Edit(1155, 70, 12, 60));
    d.controls.push_back(Label("Значение", 12, 32, 50));
    d.controls.push_back(Edit(1152, 70, 30, 60));
    d.controls.push_back(DefaultButton(1153, "Запись", 20, 54, 55, 14));
    d.controls.push_back(Button(1154, "Выход", 85, 54, 55, 14));
    return d;
}

}  // namespace kalvio::resources
