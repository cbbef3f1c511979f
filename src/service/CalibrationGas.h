#pragma once
#include <string>
#include <vector>

#include "journal/Entry.h"
#include "ui/Dialog.h"

namespace kalvio::service {

// "Поверочная смесь": the gas the engineer applies in an ADC calibration, for the
// record and the certificate. Every field may stay empty; "Отмена" calibrates nothing.
class CCalibrationGas : public kalvio::ui::Dialog {
public:
    static constexpr const char* kBadExpiry = "Укажите срок годности в виде ГГГГ-ММ-ДД, например 2027-06-30";
    static constexpr const char* kGasName = "Газ";
    static constexpr const char* kConcentrationName = "Концентрация";
    static constexpr const char* kLotName = "Партия баллона";
    static constexpr const char* kExpiryName = "Годен до";
    static constexpr std::size_t kMaxChars = 60;

    CCalibrationGas();

    std::vector<journal::Value> gas;  // when ended with "Далее": the fields filled in

protected:
    void OnCommand(int id) override;
    void OnOK() override { Accept(); }

private:
    void Accept();
};

}  // namespace kalvio::service
