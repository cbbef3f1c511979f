#pragma once
// Resources more than one window uses: the program icon, the lamps, the pictures and
// the string table.
namespace kalvio::ids {

inline constexpr int kProgramIcon = 128;

inline constexpr int kGreyLampBitmap = 133;
inline constexpr int kGreenLampBitmap = 134;
inline constexpr int kRedLampBitmap = 135;
inline constexpr int kEmptyBoxBitmap = 136;
inline constexpr int kTickBitmap = 137;
inline constexpr int kCrossBitmap = 138;
inline constexpr int kProgramPicture = 159;
inline constexpr int kConcentrationLegendBitmap = 165;
inline constexpr int kThreshold2LegendBitmap = 166;
inline constexpr int kThreshold1LegendBitmap = 167;

inline constexpr int kAboutMenuString = 101;
inline constexpr int kSocketsFailedString = 103;

}  // namespace kalvio::ids
