// The connection dialog (141) and the progress dialog (132).
#include "resources/Catalog.h"
#include "resources/TemplateParts.h"

namespace kalvio::resources {
using namespace parts;

ui::DialogTemplate ConnectionTemplate() {
    DialogTemplate d = Dialog(141, "Соединение - Kalvio", 236, 154);
    d.controls.push_back(Group("", 7, 4, 108, 100));
    d.controls.push_back(Group("", 121, 4, 108, 100));
    // The two radio buttons form one group although they head separate frames.
    d.controls.push_back(Radio(1027, "COM порт", 14, 12, 94, ui::kGroupStart));
    d.controls.push_back(Radio(1028, "IP адрес", 128, 12, 94));
    d.controls.push_back(ComboEdit(1021, 14, 26, 94));
    d.controls.push_back(Label("Скорость передачи", 14, 44, 94));
    d.controls.push_back(ComboEdit(1022, 14, 54, 94));
    d.controls.push_back(Label("Скорость опроса", 14, 72, 94));
    d.controls.push_back(Edit(1023, 14, 82, 94));
    d.controls.push_back(IpAddress(1029, 128, 26, 94));
    d.controls.push_back(Label("Порт", 128, 44, 94));
    d.controls.push_back(Edit(1025, 128, 54, 94));
    d.controls.push_back(Label("Номер блока", 14, 114, 60));
    d.controls.push_back(Edit(1024, 78, 112, 37));
    d.controls.push_back(DefaultButton(1020, "Применить", 50, 132, 55, 14));
    d.controls.push_back(Button(kCancel, "Выход", 131, 132, 55, 14));
    return d;
}

ui::DialogTemplate ProgressTemplate() {
    // No close box and no buttons: the worker ends it.
    DialogTemplate d = Dialog(132, "Подключение ", 220, 54, 0);
    d.controls.push_back(Text(1037, "Идет подключение к устройству", 10, 12, 200, 8, ui::kCenter));
    d.controls.push_back(Control(1017, ControlKind::Progress, "", 10, 28, 200, 12));
    return d;
}

}  // namespace kalvio::resources
