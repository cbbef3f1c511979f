// "Язык / Language" (190): each language named in its own words, so a user who reads
// only one of them finds his way back.
#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/LanguageChoiceIds.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids::language_choice;

static ui::DialogTemplate LanguageChoiceTemplate() {
    DialogTemplate d = Dialog(kTemplate, "Язык / Language", 150, 70);
    d.controls.push_back(Group("", 14, 7, 122, 36));
    d.controls.push_back(Radio(kRussian, "Русский", 24, 14, 100, ui::kGroupStart));
    d.controls.push_back(Radio(kEnglish, "English", 24, 28, 100));
    d.controls.push_back(DefaultButton(kOk, "OK", 14, 50, 55, 14));
    d.controls.push_back(Button(kCancel, "Отмена", 81, 50, 55, 14));
    return d;
}
const DialogRegistration kLanguageChoiceTemplateRegistration(LanguageChoiceTemplate);

}  // namespace kalvio::resources
