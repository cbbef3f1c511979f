#pragma once
#include <optional>
#include <vector>

#include "journal/Recorder.h"
#include "link/LinkFwd.h"
#include "ui/Dialog.h"

namespace kalvio::indicator {

using link::CConnect;

// The configuration wizard's second step: one row per sensor unit, made when the dialog
// opens, in which the engineer enters its ID. Valid IDs are loaded into the indicator
// unit, followed by the new-unit address 25, through the progress dialog.
class CConfCreateID : public kalvio::ui::Dialog {
public:
    static constexpr const char* kFillAll = "Заполните все поля";
    static constexpr const char* kAbove255 = "Значение ID не должно превышать 255";
    static constexpr const char* kRepeated = "Задано два одинаковых номера устройства";
    static constexpr int kFirstLabel = 300;
    static constexpr int kFirstField = 200;
    // In the service record.
    static constexpr const char* kProcedure = "Конфигурирование БИ";

    CConfCreateID(CConnect* link, int count);

    journal::Recorder* record = nullptr;  // the service record; null keeps none
    std::vector<int> heldIds;             // the entries before the load, for the record

    // The list to load: the IDs of the rows followed by 25, or none when a row was
    // refused (its message has been shown).
    std::optional<std::vector<int>> ValidatedIds();

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    void MakeRows();
    void Load(const std::vector<int>& list);

    CConnect* const link_;
    const int count_;
};

}  // namespace kalvio::indicator
