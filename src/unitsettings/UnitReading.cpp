/*
 * Reads a connected unit and turns its register words into the same text values a settings file
 * holds, so that `Compare` can match them as strings. `ReadUnitSettings` does the link traffic and
 * gives nothing if a read fails; `SensorSettings` and `IndicatorSettings` only convert words
 * already read. The formats must stay in step with `ValidSensor`, `ValidIndicator` and the
 * conversions in Restore.cpp, or a unit would differ from its own saved file.
 */
#include "unitsettings/UnitReading.h"

#include <algorithm>
#include <string>

#include "link/Connect1.h"
#include "model/IndicatorMap.h"
#include "model/Ipv4Text.h"
#include "model/SensorMap.h"
#include "unitsettings/SettingsKeys.h"

namespace kalvio::unitsettings {

namespace {

namespace ind = model::indicator;
namespace sen = model::sensor;

template <std::size_t N>
std::string RateText(const std::array<int, N>& rates, std::uint16_t index) {
    // An index the tool knows no speed for is kept as it stands; such a file is refused.
    return index < rates.size() ? std::to_string(rates[index]) : "#" + std::to_string(index);
}

// The separator goes before each number but the first: 5, 7, 25 with ", " gives "5, 7, 25", and an
// empty list gives empty text.
std::string Joined(const std::vector<std::uint16_t>& numbers, const char* separator) {
    std::string text;
    for (const std::uint16_t n : numbers) text += (text.empty() ? "" : separator) + std::to_string(n);
    return text;
}

}  // namespace

// The words are indexed directly by the `sen` register constants, and the speed index is turned
// into the rate it stands for.
UnitSettings SensorSettings(const model::PollWords& w) {
    const auto at = [&](int reg) { return std::to_string(w[static_cast<std::size_t>(reg)]); };
    UnitSettings s{UnitKind::Sensor, {}};
    s.fields = {
        {keys::kThreshold1, at(sen::kThreshold1)},
        {keys::kThreshold2, at(sen::kThreshold2)},
        {keys::kSensorAddress, at(sen::kAddress)},
        {keys::kSensorBaud, RateText(sen::kBaudRates, w[sen::kBaudIndex])},
        {keys::kCalibrationPoints, at(sen::kCalibrationPoints)},
    };
    // All points are listed, whatever the stored count says. Each name made here needs a row in
    // `FieldsOf`, or the saved file would be refused for an unknown name.
    for (int k = 1; k <= sen::kMaxCalibrationPoints; ++k)
        s.fields.push_back({keys::kCalibrationPoint + std::to_string(k), at(sen::CalibrationConcentration(k)) + " " +
                                                                             at(sen::CalibrationCode1(k)) + " " +
                                                                             at(sen::CalibrationCode2(k))});
    // Month and day are not padded, so a date reads "2024-3-7".
    s.fields.push_back({keys::kCalibrationDate,
                        Joined({w[sen::kCalibrationYear], w[sen::kCalibrationMonth], w[sen::kCalibrationDay]}, "-")});
    s.fields.push_back({keys::kDac4mA, at(sen::kDac4mA)});
    s.fields.push_back({keys::kDac20mA, at(sen::kDac20mA)});
    return s;
}

// Mask and gateway are left out, as the block has no words for them. The period is turned back to
// milliseconds: a word of 50 gives "500".
UnitSettings IndicatorSettings(const std::uint16_t* b, const std::vector<std::uint16_t>& ids) {
    const model::Ipv4Words ip{b[ind::kWordIp], b[ind::kWordIp + 1], b[ind::kWordIp + 2], b[ind::kWordIp + 3]};
    return {UnitKind::Indicator,
            {
                {keys::kIds, Joined(ids, ", ")},
                {keys::kLineBaud, RateText(ind::kBaudRates, b[ind::kWordLineBaud])},
                {keys::kScanPeriod, std::to_string(b[ind::kWordScanPeriod] * 10)},
                {keys::kIp, model::DottedIpv4(ip)},
                {keys::kTcpPort, std::to_string(b[ind::kWordTcpPort])},
                {keys::kIndicatorAddress, std::to_string(b[ind::kWordAddress])},
                {keys::kPcBaud, RateText(ind::kBaudRates, b[ind::kWordPcBaud])},
            }};
}

std::optional<std::vector<std::uint16_t>> ReadEntryIds(link::CConnect& link, int count) {
    std::vector<std::uint16_t> ids;
    // The count comes from the unit, so it is capped at kMaxEntries before it drives any reads.
    for (int i = 0; i < std::min(count, ind::kMaxEntries); ++i) {
        link::FrameBuffer reply{};
        // A failed read drops the IDs gathered so far; a short list would look like a real
        // difference from the file. An empty list is a valid result and means a count of zero.
        if (!link.ReadRegisters(ind::EntryRegister(i), 1, reply)) return std::nullopt;
        ids.push_back(link::ReplyWord(reply, 0));
    }
    return ids;
}

std::optional<UnitSettings> ReadUnitSettings(link::CConnect& link, UnitKind kind) {
    if (kind == UnitKind::Indicator) {
        std::uint16_t block[ind::kBlockWords] = {};
        if (!link.ReadTenRegisters(ind::kConfigFirst, block)) return std::nullopt;
        // The entry count is in the block just read, so the IDs can only be asked for after it.
        const auto ids = ReadEntryIds(link, block[ind::kWordEntryCount]);
        if (!ids) return std::nullopt;
        return IndicatorSettings(block, *ids);
    }
    link::FrameBuffer reply{};
    if (!link.ReadRegisters(link::RegisterBase + sen::kPollFirst, sen::kPollCount, reply)) return std::nullopt;
    model::PollWords words{};
    // Words are stored by their place in the reply, beginning with the one at kPollFirst.
    for (int k = 0; k < sen::kPollCount; ++k) words[static_cast<std::size_t>(k)] = link::ReplyWord(reply, k);
    return SensorSettings(words);
}

}  // namespace kalvio::unitsettings
