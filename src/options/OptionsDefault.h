#pragma once
#include "link/Connect1.h"
#include "platform/ui/Dialog.h"

namespace kalvio::options {

// "Настройки по умолчанию": returns an indicator unit to its factory configuration (the
// default entries, parameters and network) and points the tool's stored address and
// port at it. Result 1 only when the unit took every step; the settings change only then.
class COptionsDefault : public kalvio::ui::Dialog {
public:
    static constexpr const char* kLoadTitle = "Конфигурация устройства";
    static constexpr const char* kLoadText = " Подождите, идет конфигурация устройства ";

    explicit COptionsDefault(link::CConnect* link);

protected:
    void OnCommand(int id) override;

private:
    // Each stage only after the one before it was taken: commands after a failed block
    // write would apply whatever the write buffer still held (the last entry loaded).
    bool Restore();
    bool LoadDefaultEntries();

    link::CConnect* const link_;
};

}  // namespace kalvio::options
