#pragma once
#include <cstdint>
#include <optional>

#include "journal/Recorder.h"
#include "link/LinkFwd.h"
#include "model/PollSnapshot.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"
#include "resources/ids/DacCalibrationIds.h"

namespace kalvio::service {

// "Калибровка ЦАП": the engineer tries DAC codes on the live current output until it
// carries 4 mA, then 20 mA; the pair is then stored in the unit.
class CCalibDAC : public kalvio::ui::Dialog {
public:
    static constexpr const char* kInvalidCode = "Недопустимое значение ";
    static constexpr int kMaxCode = 65000;
    // In the service record.
    static constexpr const char* kProcedure = "Калибровка ЦАП";
    static constexpr const char* kCode4mAName = "Код 4 мА";
    static constexpr const char* kCode20mAName = "Код 20 мА";
    enum Stage { k4mA = 0, k20mA = 1, kDone = 2 };

    CCalibDAC();

    link::CConnect* link = nullptr;       // the console's, not owned; may be null
    journal::Recorder* record = nullptr;  // the service record; null keeps none
    // The unit's registers as its console's last poll found them; nothing records no
    // values before.
    std::optional<model::PollWords> asFound;
    int StageNow() const { return stage_; }

protected:
    void OnCommand(int id) override;
    void OnOK() override { Try(); }
    void OnPaint() override { SetFocus(ids::dac_calibration::kCodeField); }

private:
    // The code in the field, or false after saying why it cannot be used.
    bool ReadCode();
    void Try();
    void Accept();

    std::uint16_t pair_[2] = {0, 0};  // codes for 4 mA and 20 mA
    int code_ = 0;                    // the last code parsed from the field
    int stage_ = k4mA;
    kalvio::ui::Worker traffic_;
};

}  // namespace kalvio::service
