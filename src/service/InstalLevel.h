#pragma once
#include <optional>

#include "journal/Recorder.h"
#include "link/LinkFwd.h"
#include "model/PollSnapshot.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"
#include "resources/ids/ThresholdsIds.h"

namespace kalvio::service {

// "Установка порогов": the two alarm thresholds, written to the unit and stored there.
class CInstalLevel : public kalvio::ui::Dialog {
public:
    static constexpr const char* kZero = "Значение должно быть отличным от нуля";
    static constexpr const char* kBadThresholds = "Неверные значения порогов";
    static constexpr const char* kNotConnectedThresholds = "Устройство не подключенно";
    static constexpr const char* kNoAnswer = "Устройство не отвечает";
    // In the service record.
    static constexpr const char* kProcedure = "Установка порогов";
    static constexpr const char* kThreshold1Name = "Порог 1";
    static constexpr const char* kThreshold2Name = "Порог 2";

    CInstalLevel();

    link::CConnect* link = nullptr;       // the console's, not owned; null without one
    journal::Recorder* record = nullptr;  // the service record; null keeps none
    // The unit's registers as its console's last poll found them; nothing records no
    // values before.
    std::optional<model::PollWords> asFound;

protected:
    void OnCommand(int id) override;
    void OnOK() override { Apply(); }
    void OnPaint() override { SetFocus(ids::thresholds::kThreshold1Field); }

private:
    void Apply();

    kalvio::ui::Worker traffic_;
};

}  // namespace kalvio::service
