/*
 * Keeps the engineer's name in the settings key and asks for it when none is there. Names are
 * trimmed both on reading and on entry, so one made of blanks counts as missing in either place.
 * EngineerOrAsk reads first, opens the dialog if it must, then writes what Accept left in `name`.
 */
#include "options/Engineer.h"

#include "link/ConnectionSettings.h"
#include "platform/FileErrorText.h"
#include "platform/MessageSink.h"
#include "platform/RegistryKey.h"
#include "resources/Resources.h"
#include "resources/ids/EngineerIds.h"

namespace kalvio::options {

using namespace ids::engineer;

namespace {

platform::RegistryKey SettingsKey() { return platform::RegistryKey(link::kSettingsKeyName); }

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // For a blank, AB and a tab, `first` is 1 and the last kept position 2, so the length is 2.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string StoredEngineer() {
    return Trimmed(SettingsKey().Read(kEngineerValue, CEngineerDlg::kMaxChars + 1).value_or(std::string()));
}

std::optional<std::string> EngineerOrAsk() {
    if (std::string stored = StoredEngineer(); !stored.empty()) return stored;
    CEngineerDlg dialog;
    if (dialog.RunModal() != kalvio::ui::kIdOk) return std::nullopt;
    const platform::RegistryKey key = SettingsKey();
    // A folder that cannot be made fails the write, which says why.
    key.CreateParent();
    if (const platform::WriteResult result = key.Write(kEngineerValue, dialog.name); !result)
        platform::ShowMessage(platform::SettingsNotSavedText(result));
    return dialog.name;
}

CEngineerDlg::CEngineerDlg() : Dialog(resources::DialogTemplateById(kTemplate)) {}

void CEngineerDlg::OnCommand(int id) {
    if (id == kOk) Accept();
}

void CEngineerDlg::Accept() {
    // `name` is overwritten even when the entry is refused, so it counts only after the dialog
    // ended with OK.
    name = Trimmed(FieldText(kName, kMaxChars));
    if (name.empty()) {
        platform::ShowMessage(kNoName);
        SetFocus(kName);
        return;
    }
    EndDialog(kalvio::ui::kIdOk);
}

}  // namespace kalvio::options
