#pragma once
#include <string>

#include "journal/Recorder.h"
#include "journal/UnitTags.h"
#include "ui/Dialog.h"

namespace kalvio::journalview {

// "Метка прибора": the engineer names the unit the console is connected to, once; the
// record and its documents show the name wherever they name the unit. An empty name
// takes it away.
class CUnitTagDlg : public kalvio::ui::Dialog {
public:
    static constexpr const char* kNoUnit = "Нет связи с прибором: метка задаётся прибору, с которым установлена связь";
    static constexpr const char* kNotSaved = "Метка прибора не сохранена: ";
    static constexpr std::size_t kMaxChars = 80;

    CUnitTagDlg(journal::Where where, journal::UnitTags tags = journal::UnitTags());

    // Opens the window, or says why it cannot: a unit is named by how it is reached.
    int Run();

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnOK() override { Accept(); }

private:
    void Accept();

    const journal::Where where_;
    const journal::UnitTags tags_;
};

}  // namespace kalvio::journalview
