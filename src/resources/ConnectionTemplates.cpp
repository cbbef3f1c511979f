// The connection dialog (141) and the progress dialog (132).
#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/ConnectionIds.h"
#include "resources/ids/ProgressIds.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids;

// The left frame holds the serial settings and the right one the network settings, with the unit
// number and the line options below for the window as a whole. Both frames are 108 wide, and their
// fields keep a margin of 7 on each side: 14 + 94 = 108 against a frame edge at 115.
static ui::DialogTemplate ConnectionTemplate() {
    DialogTemplate d = Dialog(connection::kTemplate, "Соединение - Kalvio", 236, 198);
    d.controls.push_back(Group("", 7, 4, 108, 100));
    d.controls.push_back(Group("", 121, 4, 108, 100));
    // The two radio buttons form one group although they head separate frames.
    d.controls.push_back(Radio(connection::kComRadio, "COM порт", 14, 12, 94, ui::kGroupStart));
    // Has to follow the COM button directly and carry no group start of its own; otherwise the two
    // would stop excluding each other.
    d.controls.push_back(Radio(connection::kIpRadio, "IP адрес", 128, 12, 94));
    d.controls.push_back(ComboEdit(connection::kPortCombo, 14, 26, 94));
    d.controls.push_back(Label("Скорость передачи", 14, 44, 94));
    d.controls.push_back(ComboEdit(connection::kBaudCombo, 14, 54, 94));
    d.controls.push_back(Label("Скорость опроса", 14, 72, 94));
    d.controls.push_back(Edit(connection::kScanField, 14, 82, 94));
    d.controls.push_back(IpAddress(connection::kAddressField, 128, 26, 94));
    d.controls.push_back(Label("Порт", 128, 44, 94));
    d.controls.push_back(Edit(connection::kTcpPortField, 128, 54, 94));
    d.controls.push_back(Label("Номер блока", 14, 114, 60));
    d.controls.push_back(Edit(connection::kUnitField, 78, 112, 37));
    d.controls.push_back(Check(connection::kWatchCheck, "Режим наблюдения", 128, 113, 94));
    // What the serial line and its adapter need: every option off keeps the link as it was.
    d.controls.push_back(Group("Линия", 7, 128, 222, 44));
    d.controls.push_back(Check(connection::kEchoCheck, "Эхо адаптера RS-485", 14, 138, 100));
    d.controls.push_back(Check(connection::kRs485Check, "Направление RS-485 (RTS)", 121, 138, 104));
    d.controls.push_back(Check(connection::kRepeatCheck, "Повтор после молчания", 14, 154, 100));
    d.controls.push_back(Label("Таймаут ответа, мс", 121, 156, 72));
    // Height 12 is written out only because the style comes after it in the argument list. This is
    // the one field here marked as numeric.
    d.controls.push_back(Edit(connection::kReplyTimeoutField, 195, 154, 30, 12, ui::kNumber));
    d.controls.push_back(DefaultButton(connection::kApply, "Применить", 50, 178, 55, 14));
    d.controls.push_back(Button(kCancel, "Выход", 131, 178, 55, 14));
    return d;
}
const DialogRegistration kConnectionTemplateRegistration(ConnectionTemplate);

// The text has an id, so the message can change while the dialog is up. Text and bar are both 200
// wide in a window of 220.
static ui::DialogTemplate ProgressTemplate() {
    // No close box and no buttons: the worker ends it.
    DialogTemplate d = Dialog(progress::kTemplate, "Подключение ", 220, 54, 0);
    d.controls.push_back(Text(progress::kText, "Идет подключение к устройству", 10, 12, 200, 8, ui::kCenter));
    // Made with the general Control call, which names the kind of control explicitly.
    d.controls.push_back(Control(progress::kBar, ControlKind::Progress, "", 10, 28, 200, 12));
    return d;
}
const DialogRegistration kProgressTemplateRegistration(ProgressTemplate);

}  // namespace kalvio::resources
