/*
 * Turns one state record into nine lamp values when the dialog is constructed and shows them as
 * bitmaps when it initialises. The values are fixed from then on, so painting never recomputes
 * them; it only puts the window back at its place.
 */
#include "sensor/StateError.h"

#include "resources/Resources.h"
#include "resources/ids/SharedIds.h"
#include "resources/ids/UnitStateIds.h"

namespace kalvio::sensor {

namespace ids = kalvio::ids;

namespace {

constexpr int kStateBits = 6;
constexpr int kLampPixels = 20;
// The last cell of each row of seven: the dialog would run off the panel's right side.
bool IsRowEnd(int unitIndex) { return unitIndex == 6 || unitIndex == 13 || unitIndex == 20; }

ui::Image LampPicture(int value) {
    const int bitmap = value == CStateError::kPresent   ? ids::kCrossBitmap
                       : value == CStateError::kUnknown ? ids::kEmptyBoxBitmap
                                                        : ids::kTickBitmap;
    return resources::BitmapById(bitmap).CopyOut({0, 0, kLampPixels, kLampPixels});
}

}  // namespace

CStateError::CStateError(int unitIndex, const model::StateRecord& state, ui::Point position)
    : Dialog(resources::DialogTemplateById(ids::unit_state::kTemplate)),
      unitIndex_(unitIndex),
      lamps_(LampValues(state)),
      position_(position) {}

std::array<int, CStateError::kLampCount> CStateError::LampValues(const model::StateRecord& state) {
    std::array<int, kLampCount> lamps{};
    if (state.linkLost != 0) {
        // Without a link nothing else about the unit is known.
        lamps.fill(kUnknown);
        lamps[0] = kPresent;
        return lamps;
    }
    lamps[1] = state.threshold1Exceeded != 0 ? kPresent : kAbsent;
    lamps[2] = state.threshold2Exceeded != 0 ? kPresent : kAbsent;
    // Bit 0 goes to lamp 3 and bit 5 to lamp 8: a state word of 5 marks lamps 3 and 5 as present.
    for (int bit = 0; bit < kStateBits; ++bit)
        lamps[3 + static_cast<std::size_t>(bit)] = (state.stateWord >> bit) & 1 ? kPresent : kAbsent;
    return lamps;
}

void CStateError::OnInitDialog() {
    // Needs nine consecutive control ids from kLinkLostLamp on, in the order in which LampValues
    // fills the array.
    for (int lamp = 0; lamp < kLampCount; ++lamp)
        SetImage(ids::unit_state::kLinkLostLamp + lamp, LampPicture(lamps_[static_cast<std::size_t>(lamp)]));
    Place();
}

void CStateError::OnPaint() { Place(); }

void CStateError::Place() {
    const int width = ClientRect().Width();
    // A row's last cell shifts the dialog left by half its width: with x 900 and width 200 it
    // opens at 800.
    const int x = IsRowEnd(unitIndex_) ? position_.x - width / 2 : position_.x;
    MoveWindow({x, position_.y});
}

}  // namespace kalvio::sensor
