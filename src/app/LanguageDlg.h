#pragma once
#include "ui/Dialog.h"

namespace kalvio::app {

// "Язык / Language": the language the tool speaks from its next start. The windows of
// this run keep theirs, so no window ever mixes the two.
class CLanguageDlg : public ui::Dialog {
public:
    CLanguageDlg();

    static constexpr const char* kChanged =
        "Язык сменится при следующем запуске программы.\nThe language changes when the program is started next.";
    static constexpr const char* kNotStored = "Язык не сохранён: файл настроек недоступен для записи";

protected:
    void OnInitDialog() override;
    void OnOK() override;
};

}  // namespace kalvio::app
