// The register browser: the reader (156) and the writer (157).
#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/RegisterReaderIds.h"
#include "resources/ids/RegisterWriterIds.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids;

// Builds the two register dialogs and registers each builder for the resource table. The reader
// takes a first register and a count and has a list for the results; the writer takes one register
// and one value. Each has its own ids, and the resource table finds each dialog by its own
// template id.
static ui::DialogTemplate RegisterReaderTemplate() {
    DialogTemplate d = Dialog(register_reader::kTemplate, "Чтение регистров  - Kalvio", 300, 238);
    d.controls.push_back(Label("Начальный регистр", 10, 12, 86));
    d.controls.push_back(Edit(register_reader::kFirstField, 100, 10, 40));
    d.controls.push_back(Label("Количество регистров", 10, 30, 86));
    d.controls.push_back(Edit(register_reader::kCountField, 100, 28, 40));
    d.controls.push_back(Control(register_reader::kList, ControlKind::ListView, "", 10, 48, 280, 160));
    // Reading is the default, so Enter after typing a range reads and does not open or start a
    // write.
    d.controls.push_back(DefaultButton(register_reader::kRead, "Чтение", 50, 216, 55, 14));
    // The qualifier matters: register_writer has a kWrite and a kExit of its own.
    d.controls.push_back(Button(register_reader::kWrite, "Запись", 122, 216, 55, 14));
    d.controls.push_back(Button(register_reader::kExit, "Выход", 194, 216, 55, 14));
    return d;
}
const DialogRegistration kRegisterReaderTemplateRegistration(RegisterReaderTemplate);

// Here the write button is the default, so Enter in either field writes.
static ui::DialogTemplate RegisterWriterTemplate() {
    DialogTemplate d = Dialog(register_writer::kTemplate, "Запись - Kalvio", 160, 76);
    d.controls.push_back(Label("Регистр", 12, 14, 50));
    d.controls.push_back(Edit(register_writer::kRegisterField, 70, 12, 60));
    d.controls.push_back(Label("Значение", 12, 32, 50));
    d.controls.push_back(Edit(register_writer::kValueField, 70, 30, 60));
    d.controls.push_back(DefaultButton(register_writer::kWrite, "Запись", 20, 54, 55, 14));
    d.controls.push_back(Button(register_writer::kExit, "Выход", 85, 54, 55, 14));
    return d;
}
const DialogRegistration kRegisterWriterTemplateRegistration(RegisterWriterTemplate);

}  // namespace kalvio::resources
