#pragma once
#include "journal/Recorder.h"
#include "link/Connect1.h"
#include "ui/OffWindowTraffic.h"
#include "ui/Dialog.h"
#include "resources/ids/RegisterWriterIds.h"

namespace kalvio::registers {

// "Запись - Kalvio": writes one value into one holding register, raw, and says whether
// the unit took it. A value is a register's word as unsigned (up to 65500) or as signed
// (down to -32768, sent as its two's complement); nothing else is sent.
class CWriteRegister : public kalvio::ui::Dialog {
public:
    static constexpr const char* kRegisterBelowOne = "Значение регистра должно быть больше нуля";
    static constexpr const char* kNoSuchRegister = "Такого регистра не существует";
    static constexpr const char* kValueTooLarge = "Задайте значение меньше 65500";
    static constexpr const char* kValueTooSmall = "Задайте значение не меньше -32768";
    static constexpr const char* kWritten = "Данные записаны";
    static constexpr const char* kProcedure = "Запись регистра";
    static constexpr const char* kValueName = "Регистр ";  // followed by its number
    static constexpr int kMaxValue = 65500;
    static constexpr int kMinValue = -32768;

    CWriteRegister(link::CConnect* link, int consoleMode);

    journal::Recorder* record = nullptr;  // the service record; null keeps none

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnCancel() override { traffic_.Close(kalvio::ui::kIdCancel); }

private:
    void Write();

    link::CConnect* const link_;
    const int consoleMode_;
    kalvio::ui::OffWindowTraffic traffic_{*this, {ids::register_writer::kWrite, ids::register_writer::kExit}};
};

}  // namespace kalvio::registers
