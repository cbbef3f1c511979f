/*
 * Lets the user pick one of two languages and stores the choice, without switching the running
 * program.
 */
#include "app/LanguageDlg.h"

#include "app/LanguageSetting.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"
#include "resources/ids/LanguageChoiceIds.h"

namespace kalvio::app {

using namespace ids::language_choice;
using language::Language;

CLanguageDlg::CLanguageDlg() : Dialog(resources::DialogTemplateById(kTemplate)) {}

void CLanguageDlg::OnInitDialog() { CheckRadio(StoredLanguage() == Language::English ? kEnglish : kRussian); }

void CLanguageDlg::OnOK() {
    const Language chosen = IsChecked(kEnglish) ? Language::English : Language::Russian;
    // An unchanged choice closes quietly, with no write and no notice.
    if (chosen == StoredLanguage()) return EndDialog(ui::kIdOk);
    if (!StoreLanguage(chosen)) {
        platform::ShowMessage(kNotStored);
        // The dialog stays open, so the user can try again or cancel.
        return;
    }
    platform::ShowInformation(kChanged);
    EndDialog(ui::kIdOk);
}

}  // namespace kalvio::app
