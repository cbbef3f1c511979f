#pragma once
#include <string>

#include "journal/Recorder.h"
#include "journal/UnitTags.h"
#include "ui/Dialog.h"

namespace kalvio::journalview {

// "Интервал калибровки": how many months the unit the console is connected to goes
// between ADC calibrations, where it differs from the plant's; an empty field gives it
// the plant's again. The due line, the record's list of units and the certificate count
// by it.
class CUnitIntervalDlg : public kalvio::ui::Dialog {
public:
    static constexpr const char* kNoUnit =
        "Нет связи с прибором: интервал задаётся прибору, с которым установлена связь";
    static constexpr const char* kBadMonths =
        "Укажите интервал целым числом месяцев от 1 до 120 или оставьте поле пустым";
    static constexpr const char* kNotSaved = "Интервал калибровки не сохранён: ";

    CUnitIntervalDlg(journal::Where where, int plantMonths, journal::UnitTags units = journal::UnitTags());

    // Opens the window, or says why it cannot: an interval is kept by how the unit is reached.
    int Run();

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnOK() override { Accept(); }

private:
    void Accept();

    const journal::Where where_;
    const int plantMonths_;
    const journal::UnitTags units_;
};

}  // namespace kalvio::journalview
