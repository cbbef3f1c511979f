#pragma once
#include "journal/Recorder.h"
#include "link/Connect1.h"
#include "ui/OffWindowTraffic.h"
#include "ui/Dialog.h"
#include "resources/ids/DefaultSettingsIds.h"

namespace kalvio::options {

// "Настройки по умолчанию": returns an indicator unit to its factory configuration (the
// default entries, parameters and network) and points the tool's stored address and
// port at it. Result 1 only when the unit took every step; the settings change only then.
class COptionsDefault : public kalvio::ui::Dialog {
public:
    static constexpr const char* kLoadTitle = "Конфигурация устройства";
    static constexpr const char* kLoadText = " Подождите, идет конфигурация устройства ";
    // In the service record.
    static constexpr const char* kProcedure = "Настройки по умолчанию";
    static constexpr const char* kUnitAddressName = "Адрес БИ";
    static constexpr const char* kPcRateName = "Скорость обмена с ПК";
    static constexpr const char* kLineRateName = "Скорость обмена БИ с БС";
    static constexpr const char* kPeriodName = "Период опроса БС, мс";
    static constexpr const char* kEntryCountName = "Число записей";
    static constexpr const char* kAddressName = "Адрес IP";
    static constexpr const char* kPortName = "Порт TCP";
    static constexpr const char* kNotRestored = "Настройки по умолчанию не приняты";

    explicit COptionsDefault(link::CConnect* link);

    journal::Recorder* record = nullptr;  // the service record; null keeps none

protected:
    void OnCommand(int id) override;
    void OnCancel() override { traffic_.Close(kalvio::ui::kIdCancel); }

private:
    // The default entries under the progress dialog, then both blocks on this dialog's
    // worker. Each stage only after the one before it was taken: commands after a failed
    // block write would apply whatever the write buffer still held (the last entry loaded).
    void Restore();
    bool LoadDefaultEntries();
    // Both blocks, then the tool's own settings; true when the unit took every step.
    // Each block sent is recorded as the unit answered it (the progress dialog records
    // the entries).
    bool ApplyDefaultBlocks();

    link::CConnect* const link_;
    kalvio::ui::OffWindowTraffic traffic_{*this, {ids::default_settings::kAccept, ids::default_settings::kExit}};
};

}  // namespace kalvio::options
