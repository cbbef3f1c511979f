#pragma once
#include "journal/Recorder.h"
#include "link/LinkFwd.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"
#include "resources/ids/DacCurrentTestIds.h"

namespace kalvio::service {

// "Тест ЦАП" of a unit on a direct line: drives its current output to a typed number of
// milliamperes, stored by the unit.
class CTestDacDekta05 : public kalvio::ui::Dialog {
public:
    static constexpr const char* kOutOfRange = "Значение должно быть больше 3 и меньше 21";
    static constexpr int kMinCurrent = 4;
    static constexpr int kMaxCurrent = 20;
    // In the service record: each current the unit was to store.
    static constexpr const char* kProcedure = "Тест ЦАП";
    static constexpr const char* kCurrentName = "Ток, мА";

    CTestDacDekta05();

    link::CConnect* link = nullptr;       // the console's, not owned
    journal::Recorder* record = nullptr;  // the service record; null keeps none

protected:
    void OnCommand(int id) override;
    void OnOK() override { Test(); }

private:
    void Test();

    kalvio::ui::Worker traffic_;
};

}  // namespace kalvio::service
