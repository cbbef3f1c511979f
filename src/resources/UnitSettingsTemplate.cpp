// "Настройки из файла" (210): what a unit's settings file would change in the unit, before
// the engineer lets it be written.
#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/UnitSettingsIds.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids;

static ui::DialogTemplate UnitSettingsTemplate() {
    DialogTemplate d = Dialog(unit_settings::kTemplate, "Настройки из файла - Kalvio", 320, 214);
    d.controls.push_back(Text(unit_settings::kFile, "", 8, 8, 304));
    d.controls.push_back(Label("Отличия прибора от файла. Записываются только блоки с отличиями;", 8, 22, 304));
    d.controls.push_back(Label("калибровка и коды ЦАП хранятся в файле для справки и не записываются.", 8, 32, 304));
    d.controls.push_back(Control(unit_settings::kList, ControlKind::ListView, "", 8, 46, 304, 126));
    d.controls.push_back(Text(unit_settings::kStatus, "", 8, 178, 304));
    d.controls.push_back(DefaultButton(unit_settings::kWrite, "Записать в прибор", 8, 192, 84, 14));
    d.controls.push_back(Button(kCancel, "Закрыть", 262, 192, 50, 14));
    return d;
}
const DialogRegistration kUnitSettingsTemplateRegistration(UnitSettingsTemplate);

}  // namespace kalvio::resources
