#pragma once
#include <array>

#include "model/LiveRecords.h"
#include "ui/Dialog.h"

namespace kalvio::sensor {

// The state of one sensor unit behind an indicator unit: nine lamps (no link, the two
// thresholds, the six flags of the state word), placed beside the cell it was picked
// from. A snapshot: it does not follow the unit while it is open.
class CStateError : public kalvio::ui::Dialog {
public:
    // Lamp values.
    enum Lamp : int { kAbsent = 0, kPresent = 1, kUnknown = 2 };
    static constexpr int kLampCount = 9;

    // `position`: the picked cell's top-left corner on the screen.
    CStateError(int unitIndex, const model::StateRecord& state, kalvio::ui::Point position);

    // What each lamp shows for a state record.
    static std::array<int, kLampCount> LampValues(const model::StateRecord& state);

protected:
    void OnInitDialog() override;
    void OnPaint() override;

private:
    void Place();

    const int unitIndex_;
    const std::array<int, kLampCount> lamps_;
    const kalvio::ui::Point position_;
};

}  // namespace kalvio::sensor
