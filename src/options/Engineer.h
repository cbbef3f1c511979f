#pragma once
#include <optional>
#include <string>

#include "ui/Dialog.h"

// Who does the work: the engineer's name, a setting of the tool that acknowledgements
// and the service record name. Asked once, when first needed.
namespace kalvio::options {

// The value in the tool's own settings key; absent or empty means none is set.
inline constexpr const char* kEngineerValue = "Engineer";

// The stored name; empty when none is set or it cannot be read.
std::string StoredEngineer();

// The stored name; when none is set, asks for it ("Исполнитель") and stores it. Nothing
// when the user cancels. A name that cannot be stored is still used, the user told why
// it will be asked again.
std::optional<std::string> EngineerOrAsk();

// "Исполнитель": the engineer's name, not empty.
class CEngineerDlg : public kalvio::ui::Dialog {
public:
    static constexpr const char* kNoName = "Укажите фамилию и инициалы исполнителя работ";
    static constexpr std::size_t kMaxChars = 80;

    CEngineerDlg();

    std::string name;  // when ended with OK

protected:
    void OnCommand(int id) override;
    void OnOK() override { Accept(); }

private:
    void Accept();
};

}  // namespace kalvio::options
