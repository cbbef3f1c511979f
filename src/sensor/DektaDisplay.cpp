/*
 * Turns a poll snapshot into the texts of the sensor console and a concentration into a graph
 * sample, without keeping state. SnapshotFields and PortClosedFields walk the same table of value
 * fields and then add the state line, so both address the same controls in the same order. The
 * state line is joined from the items StateItems picks.
 */
#include "sensor/DektaDisplay.h"

#include <array>
#include <cmath>

#include "model/CodeText.h"
#include "model/ConcentrationText.h"
#include "model/Decode.h"
#include "model/StateBitText.h"
#include "resources/ids/SensorConsoleIds.h"

namespace kalvio::sensor {

namespace dekta_display {
namespace reg = kalvio::model::sensor;

std::vector<const char*> StateItems(float concentration, int threshold1, int threshold2, std::uint16_t stateWord) {
    std::vector<const char*> items;
    // A concentration of exactly 0 skips both threshold tests, whatever the thresholds are.
    if (concentration != 0.0f) {
        if (kalvio::model::ThresholdExceeded(concentration, threshold1)) items.push_back(kAboveThreshold1);
        if (kalvio::model::ThresholdExceeded(concentration, threshold2)) items.push_back(kAboveThreshold2);
    }
    // The bit number also indexes kStateBitTexts, so that table needs a text for each bit below
    // kStateBitCount.
    for (int bit = 0; bit < reg::kStateBitCount; ++bit)
        if (kalvio::model::StateFlag(stateWord, static_cast<reg::StateBit>(bit)))
            items.push_back(kalvio::model::kStateBitTexts[bit]);
    // Assigns instead of appending, so the normal text stands alone. With a state word of 0 and a
    // first threshold of 20, a concentration of 5.0 gives it but 20.0 does not, as the comparison
    // is strict.
    if (stateWord == 0 && static_cast<float>(threshold1) > concentration) items = {kNormal};
    return items;
}

std::string StateLine(float concentration, int threshold1, int threshold2, std::uint16_t stateWord) {
    std::string line;
    // The separator goes in front of an item once the line has text, so none leads or trails; no
    // items give an empty line.
    for (const char* item : StateItems(concentration, threshold1, threshold2, stateWord))
        line += (line.empty() ? "" : kSeparator) + std::string(item);
    return line;
}

namespace {

// One value field of the console and its text for a snapshot; listed once, so a closed
// port zeroes exactly the fields a poll fills.
struct ValueField {
    int id;
    std::string (*text)(const kalvio::model::PollSnapshot&);
};

using kalvio::model::PollSnapshot;

// The lambdas capture nothing, which lets them convert to the plain function pointers of
// ValueField.
const ValueField kValueFields[] = {
    {ids::sensor_console::kThreshold1Field, [](const PollSnapshot& s) { return std::to_string(s.threshold1); }},
    {ids::sensor_console::kThreshold2Field, [](const PollSnapshot& s) { return std::to_string(s.threshold2); }},
    {ids::sensor_console::kConcentrationField,
     [](const PollSnapshot& s) { return kalvio::model::ConcentrationText(s.concentration); }},
    {ids::sensor_console::kAdc1HexField, [](const PollSnapshot& s) { return kalvio::model::HexCode(s.adcCode1); }},
    {ids::sensor_console::kAdc2HexField, [](const PollSnapshot& s) { return kalvio::model::HexCode(s.adcCode2); }},
    {ids::sensor_console::kDacHexField, [](const PollSnapshot& s) { return kalvio::model::HexCode(s.dacCode); }},
    {ids::sensor_console::kAdc1DecField, [](const PollSnapshot& s) { return std::to_string(s.adcCode1); }},
    {ids::sensor_console::kAdc2DecField, [](const PollSnapshot& s) { return std::to_string(s.adcCode2); }},
    {ids::sensor_console::kDacDecField, [](const PollSnapshot& s) { return std::to_string(s.dacCode); }},
};

}  // namespace

std::vector<FieldText> SnapshotFields(const PollSnapshot& s) {
    std::vector<FieldText> fields;
    for (const ValueField& field : kValueFields) fields.push_back({field.id, field.text(s)});
    fields.push_back(
        {ids::sensor_console::kStateLine, StateLine(s.concentration, s.threshold1, s.threshold2, s.stateWord)});
    return fields;
}

std::vector<FieldText> PortClosedFields() {
    std::vector<FieldText> fields;
    for (const ValueField& field : kValueFields) fields.push_back({field.id, "0"});
    fields.push_back({ids::sensor_console::kStateLine, kPortClosed});
    return fields;
}

unsigned GraphSample(float concentration) {
    // Adding 0.5 before floor rounds halves up: 12.25 gives 24.5, then 25. Zero, negative and NaN
    // input fail the comparison and give 0, so no negative float is converted to unsigned.
    return concentration > 0.0f ? static_cast<unsigned>(std::floor(2.0f * concentration + 0.5f)) : 0u;
}

}  // namespace dekta_display

}  // namespace kalvio::sensor
