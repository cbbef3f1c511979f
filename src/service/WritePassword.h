#pragma once
#include "ui/Dialog.h"
#include "resources/ids/PasswordIds.h"

namespace kalvio::service {

// "Ввод пароля": asks for the adjustment-mode password and ends with 1 when it is right.
// Nothing is sent to the unit; the comparison stays inside the tool.
class CWritePassword : public kalvio::ui::Dialog {
public:
    static constexpr const char* kWrongPassword = "Введен неверный пароль";

    CWritePassword();

    int mode = 0;  // set to 1 by the opener

protected:
    void OnCommand(int id) override;
    // Whatever ends the dialog with the OK result must have checked the password.
    void OnOK() override { CheckPassword(); }
    void OnPaint() override { SetFocus(ids::password::kPasswordField); }

private:
    void CheckPassword();
};

}  // namespace kalvio::service
