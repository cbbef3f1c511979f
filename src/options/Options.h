#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "journal/Recorder.h"
#include "link/Connect1.h"
#include "model/PollSnapshot.h"
#include "ui/OffWindowTraffic.h"
#include "ui/Dialog.h"
#include "resources/ids/SerialOptionsIds.h"

namespace kalvio::options {

// Where a device listens on its serial line: a sensor unit's address and speed, or an
// indicator unit's PC-side line or lower-level line. The mode (ids::serial_options)
// chooses which. A change reaches the tool's stored settings only once the unit took
// every step of it.
class COptions : public kalvio::ui::Dialog {
public:
    static constexpr const char* kBadAddress = "Значение должно быть больше нуля и меньше 247";
    static constexpr const char* kAddress25 = " Значение не должно быть равным 25 ";
    static constexpr const char* kBadPeriod = "Диапозон значения должен быть от 100 мс до 5000 мс";
    static constexpr const char* kBadRate = "Скорость обмена должна быть одной из списка";

    COptions(link::CConnect* link, int mode);

    journal::Recorder* record = nullptr;  // the service record; null keeps none
    // A sensor unit's registers as its console's last poll found them; nothing records no
    // values before.
    std::optional<model::PollWords> asFound;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnCancel() override { traffic_.Close(kalvio::ui::kIdCancel); }
    void OnPaint() override;

private:
    using Words = std::array<std::uint16_t, 2>;

    void Apply();
    const std::vector<std::string>& Rates() const;
    // The two words as the mode names them: the number, then the speed.
    std::vector<journal::Value> Described(const Words& words) const;
    // Puts two words at `position` of the indicator unit's parameter block and applies
    // them with 2, 1 and `command`, and records the change with the words it replaced.
    // True only when the unit took every step.
    bool ApplyToIndicator(const Words& words, int position, std::uint16_t command);

    link::CConnect* const link_;
    const int mode_;
    kalvio::ui::OffWindowTraffic traffic_{*this, {ids::serial_options::kApply, kalvio::ui::kIdCancel}};
};

}  // namespace kalvio::options
