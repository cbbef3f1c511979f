#pragma once
#include <functional>

#include "journal/Recorder.h"
#include "link/LinkFwd.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"
#include "resources/ids/NewUnitAddressIds.h"

namespace kalvio::service {

// "Запись адреса 25 БС": through the indicator unit, gives the new sensor unit at
// address 25 an address of its own.
class CBc25Dlg : public kalvio::ui::Dialog {
public:
    static constexpr const char* kIs25 = "Введите адрес БС не равный 25";
    static constexpr const char* kNotPositive = "Введите адрес БС больше нуля";
    static constexpr const char* kTooLarge = "Введите адрес БС меньшего значения";
    static constexpr const char* kFailed = "Не удалось изменить адрес";
    // In the service record.
    static constexpr const char* kProcedure = "Адрес нового БС";
    static constexpr const char* kAddressName = "Адрес";

    CBc25Dlg();

    link::CConnect* link = nullptr;  // the indicator console's, not owned
    int currentAddress = 0;          // the console's address for the new-unit cell
    // The indicator console's routing to a sensor unit; non-zero once the unit routes.
    std::function<int(int unit)> selectUnit;
    journal::Recorder* record = nullptr;  // the service record; null keeps none

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnOK() override { Write(); }

private:
    void Write();

    kalvio::ui::Worker traffic_;
};

}  // namespace kalvio::service
