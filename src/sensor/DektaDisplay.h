#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/PollSnapshot.h"

namespace kalvio::sensor {

// The texts the sensor console shows for a poll snapshot, as pure functions.
namespace dekta_display {

inline constexpr const char* kPortClosed = " Порт закрыт ";
inline constexpr const char* kNormal = "Устройство работает нормально  ";
inline constexpr const char* kAboveThreshold1 = "Концентрация превышает первый порог";
inline constexpr const char* kAboveThreshold2 = "Концентрация превышает второй порог";
inline constexpr const char* kSeparator = ",     ";

struct FieldText {
    int id;
    std::string text;
    friend bool operator==(const FieldText&, const FieldText&) = default;
};

// What the state line says, item by item: the thresholds exceeded and the state bits
// set, or that the unit works normally.
std::vector<const char*> StateItems(float concentration, int threshold1, int threshold2, std::uint16_t stateWord);
// The state line from one snapshot's concentration, thresholds and state word.
std::string StateLine(float concentration, int threshold1, int threshold2, std::uint16_t stateWord);
// Every value field and the state line, in the order they are set.
std::vector<FieldText> SnapshotFields(const kalvio::model::PollSnapshot& snapshot);
// The nine value fields at "0" and the state line of a closed port.
std::vector<FieldText> PortClosedFields();
// The graph sample of a concentration: twice the percent, rounded half up.
unsigned GraphSample(float concentration);

}  // namespace dekta_display

}  // namespace kalvio::sensor
