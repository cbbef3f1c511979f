// The option dialogs of a unit: serial line (144), Ethernet (145) and defaults (170).
#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/DefaultSettingsIds.h"
#include "resources/ids/EthernetOptionsIds.h"
#include "resources/ids/SerialOptionsIds.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids;

// Builds three option dialogs and registers each builder for the resource table to call. The
// serial and Ethernet ones collect typed values, while the defaults one only displays a list of
// settings to accept or leave. Controls the dialog code must reach carry ids; captions that stay
// fixed are plain labels without one.
static ui::DialogTemplate SerialOptionsTemplate() {
    // The dialog sets its caption and both labels by mode; the labels are wide enough
    // for the longest of those texts.
    DialogTemplate d = Dialog(serial_options::kTemplate, "Опции подключения БИ к СОМ", 214, 78);
    // Each label runs from 10 to 134, so a text wider than 124 units would meet the field at 138.
    d.controls.push_back(Text(serial_options::kNumberLabel, "Адрес устройства", 10, 14, 124));
    d.controls.push_back(Edit(serial_options::kNumberField, 138, 12, 66));
    d.controls.push_back(Text(serial_options::kRateLabel, "Скорость передачи", 10, 34, 124));
    d.controls.push_back(ComboEdit(serial_options::kRateCombo, 138, 32, 66));
    d.controls.push_back(DefaultButton(serial_options::kApply, "Применить", 40, 56, 55, 14));
    d.controls.push_back(Button(kCancel, "Отменить", 119, 56, 55, 14));
    return d;
}
const DialogRegistration kSerialOptionsTemplateRegistration(SerialOptionsTemplate);

// Four rows 18 units apart, each label 2 units below the top of its field so that the texts line
// up.
static ui::DialogTemplate EthernetOptionsTemplate() {
    DialogTemplate d = Dialog(ethernet_options::kTemplate, "Опции подключения БИ - Kalvio", 180, 106);
    d.controls.push_back(Label("IP адрес", 10, 12, 66));
    d.controls.push_back(IpAddress(ethernet_options::kAddress, 80, 10, 90));
    d.controls.push_back(Label("Маска подсети", 10, 30, 66));
    d.controls.push_back(IpAddress(ethernet_options::kMask, 80, 28, 90));
    d.controls.push_back(Label("IP шлюза", 10, 48, 66));
    d.controls.push_back(IpAddress(ethernet_options::kGateway, 80, 46, 90));
    d.controls.push_back(Label("Порт", 10, 66, 66));
    d.controls.push_back(Edit(ethernet_options::kPortField, 80, 64, 50));
    d.controls.push_back(DefaultButton(ethernet_options::kApply, "Применить", 28, 86, 55, 14));
    d.controls.push_back(Button(kCancel, "Отменить", 97, 86, 55, 14));
    return d;
}
const DialogRegistration kEthernetOptionsTemplateRegistration(EthernetOptionsTemplate);

static ui::DialogTemplate DefaultSettingsTemplate() {
    // These strings only fill labels, so editing one changes what the user reads and nothing else.
    // The count 9 stands here and in the loop below; a new row needs both raised.
    static const char* const kRows[9][2] = {
        {"Номер устройства ", "1"},
        {"Скорость обмена БИ с  СОМ портом", "9600"},
        {"Скорость обмена БИ с  БС ", "9600"},
        {"Скорость опроса  БС ", "300"},
        {"Количество конфигураций", "20"},
        {"IP адрес ", "192.168.1.100"},
        {"Порт", "3456"},
        {"Маска сети", "255.255.248.0"},
        {"Шлюз", "192.168.1.100"},
    };
    DialogTemplate d = Dialog(default_settings::kTemplate, "Настройки по умолчанию - Kalvio 1.0", 250, 176);
    d.controls.push_back(Label("После нажатия \"ОК\" будут установлены следующие настройки", 10, 8, 232));
    d.controls.push_back(Group("", 10, 20, 230, 126));
    // Row i sits at 30 + 12 * i: the first at 30, the last (i = 8) at 126, inside the group that
    // ends at 146.
    for (int i = 0; i < 9; ++i) {
        d.controls.push_back(Label(kRows[i][0], 18, 30 + 12 * i, 136));
        d.controls.push_back(Label(kRows[i][1], 160, 30 + 12 * i, 70));
    }
    // Both buttons take ids from default_settings, whereas the two dialogs above use kCancel for
    // their second button.
    d.controls.push_back(DefaultButton(default_settings::kAccept, "Принять", 60, 154, 55, 14));
    d.controls.push_back(Button(default_settings::kExit, "Выход", 135, 154, 55, 14));
    return d;
}
const DialogRegistration kDefaultSettingsTemplateRegistration(DefaultSettingsTemplate);

}  // namespace kalvio::resources
