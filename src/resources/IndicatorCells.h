#pragma once

namespace kalvio::resources {

// Control ids of one cell of the indicator console's panel (template 102), cells 0..20.
struct IndicatorCellIds {
    int frame = 0;
    int lamp = 0;
    int number = 0;        // the unit's ID, "25" in the new-unit cell
    int unitLabel = 0;     // "% НКПР"
    int threshold1Label = 0;
    int threshold2Label = 0;
    int concentrationLabel = 0;
    int threshold1 = 0;
    int threshold2 = 0;
    int concentration = 0;
};

inline constexpr int kIndicatorCellCount = 21;
inline constexpr int kNewUnitCell = 20;
inline constexpr int kFoundAddressId = 1316;  // "( n )" beside the new-unit cell's number
inline constexpr int kIndicatorPanelId = 1116;

IndicatorCellIds IndicatorCellControlIds(int cell);

}  // namespace kalvio::resources
