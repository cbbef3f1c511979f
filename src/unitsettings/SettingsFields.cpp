/*
 * Holds the table of fields for each kind of unit and the rules their text values must meet.
 * Parsing, comparing and restoring all walk `FieldsOf`, so a row there decides a field's label,
 * block and place in the order. `ValidValue` judges one value alone, `Inconsistency` judges values
 * against each other, and both rest on `WholeNumber` and `ParseIds`. A new field needs a row in
 * the table and a branch in `ValidSensor` or `ValidIndicator`, as a key without a branch is
 * refused.
 */
#include "unitsettings/SettingsFields.h"

#include <algorithm>
#include <set>

#include "model/IndicatorMap.h"
#include "model/Ipv4Text.h"
#include "model/SensorMap.h"
#include "unitsettings/SettingsKeys.h"

namespace kalvio::unitsettings {

namespace {

namespace ind = model::indicator;
namespace sen = model::sensor;

// Compares numbers, not text, and needs an exact match: a rate between two listed ones is refused,
// which keeps `RateIndex` within its table.
template <std::size_t N>
bool KnownRate(const std::array<int, N>& rates, const std::string& text) {
    const auto rate = WholeNumber(text);
    return rate && std::find(rates.begin(), rates.end(), *rate) != rates.end();
}

// Both ends are included, and text that is no whole number is out of range.
bool InRange(const std::string& text, unsigned low, unsigned high) {
    const auto number = WholeNumber(text);
    return number && *number >= low && *number <= high;
}

// Numbers parted by `separator`, `count` of them.
bool Numbers(const std::string& text, char separator, std::size_t count) {
    // "2024-5-17" with '-' and 3 passes; "2024-5" has too few parts, and "2024--17" fails because
    // an empty part is no number.
    std::size_t found = 0, from = 0;
    while (true) {
        const std::size_t end = text.find(separator, from);
        // For the last part `end` is npos; the oversized length is cut by `substr` at the end of
        // the text.
        if (!WholeNumber(text.substr(from, end - from))) return false;
        ++found;
        if (end == std::string::npos) return found == count;
        from = end + 1;
    }
}

// Expects a key `FindField` already knows for a sensor unit. The order of the tests is free, since
// the keys exclude each other.
bool ValidSensor(const std::string& key, const std::string& value) {
    if (key == keys::kThreshold1 || key == keys::kThreshold2) return InRange(value, 1, 65535);
    if (key == keys::kSensorAddress)
        return InRange(value, sen::kMinAddress, sen::kMaxAddress) && value != std::to_string(sen::kNewUnitAddress);
    if (key == keys::kSensorBaud) return KnownRate(sen::kBaudRates, value);
    if (key == keys::kCalibrationPoints) return InRange(value, 0, sen::kMaxCalibrationPoints);
    if (key == keys::kCalibrationDate) return Numbers(value, '-', 3);
    // A prefix test, covering the numbered points at once. "calibration_points" does not match,
    // having an "s" where the prefix has "_", and the table limits the numbers to 1 to 4. A point
    // is three numbers parted by single spaces, as `SensorSettings` writes it.
    if (key.rfind(keys::kCalibrationPoint, 0) == 0) return Numbers(value, ' ', 3);
    return key == keys::kDac4mA || key == keys::kDac20mA ? WholeNumber(value).has_value() : false;
}

bool ValidIndicator(const std::string& key, const std::string& value) {
    if (key == keys::kIds) {
        // `ParseIds` gives an empty list for a malformed one, so the emptiness test refuses bad
        // text as well. Order and repeats are left to `Inconsistency`.
        const auto ids = ParseIds(value);
        return !ids.empty() && ids.size() <= static_cast<std::size_t>(ind::kMaxEntries);
    }
    if (key == keys::kIndicatorAddress) return InRange(value, 1, 247);
    if (key == keys::kPcBaud || key == keys::kLineBaud) return KnownRate(ind::kBaudRates, value);
    if (key == keys::kScanPeriod) {
        const auto period = WholeNumber(value);
        // The unit takes the period in tens of milliseconds: 250 passes, 255 would lose its last
        // digit on the way.
        return period && *period % 10 == 0;
    }
    if (key == keys::kTcpPort) return InRange(value, 1, 32767);
    if (key == keys::kIp || key == keys::kMask || key == keys::kGateway)
        return value.find_first_not_of("0123456789.") == std::string::npos && Numbers(value, '.', 4) &&
               model::ParseIpv4(value).has_value();
    return false;
}

}  // namespace

// The switch has no default, so a compiler can warn about a new block without a name. Reference
// takes the text after it.
const char* BlockName(Block block) {
    switch (block) {
        case Block::Configuration: return "конфигурация БИ";
        case Block::LowerLine: return "опции сети нижнего уровня";
        case Block::Ethernet: return "IP адрес и порт";
        case Block::Network: return "маска подсети и шлюз";
        case Block::Thresholds: return "пороги";
        case Block::PcSide: return "опции подключения COM";
        case Block::SensorLine: return "адрес и скорость обмена БС";
        case Block::Reference: break;
    }
    return "калибровка и коды ЦАП";
}

// The tables are built once on first use and live as long as the program, so pointers from
// `FindField` stay valid. Only mask and gateway are marked optional.
const std::vector<FieldSpec>& FieldsOf(UnitKind kind) {
    static const std::vector<FieldSpec> sensor = {
        {keys::kThreshold1, "Порог 1", Block::Thresholds},
        {keys::kThreshold2, "Порог 2", Block::Thresholds},
        {keys::kSensorAddress, "Адрес БС", Block::SensorLine},
        {keys::kSensorBaud, "Скорость обмена БС", Block::SensorLine},
        {keys::kCalibrationPoints, "Точек калибровки", Block::Reference},
        {"calibration_point_1", "Точка калибровки 1", Block::Reference},
        {"calibration_point_2", "Точка калибровки 2", Block::Reference},
        {"calibration_point_3", "Точка калибровки 3", Block::Reference},
        {"calibration_point_4", "Точка калибровки 4", Block::Reference},
        {keys::kCalibrationDate, "Дата калибровки", Block::Reference},
        {keys::kDac4mA, "Код ЦАП 4 мА", Block::Reference},
        {keys::kDac20mA, "Код ЦАП 20 мА", Block::Reference},
    };
    static const std::vector<FieldSpec> indicator = {
        {keys::kIds, "ID БС", Block::Configuration},
        {keys::kLineBaud, "Скорость обмена БИ с БС", Block::LowerLine},
        {keys::kScanPeriod, "Период опроса БС, мс", Block::LowerLine},
        {keys::kIp, "IP адрес", Block::Ethernet},
        {keys::kTcpPort, "Порт", Block::Ethernet},
        {keys::kMask, "Маска подсети", Block::Network, true},
        {keys::kGateway, "Шлюз", Block::Network, true},
        {keys::kIndicatorAddress, "Адрес БИ", Block::PcSide},
        {keys::kPcBaud, "Скорость обмена с ПК", Block::PcSide},
    };
    return kind == UnitKind::Indicator ? indicator : sensor;
}

// The kind matters: "address" is a key of both units, with another label, block and range in each.
const FieldSpec* FindField(UnitKind kind, const std::string& key) {
    const auto& fields = FieldsOf(kind);
    const auto found = std::find_if(fields.begin(), fields.end(), [&](const FieldSpec& f) { return f.key == key; });
    return found == fields.end() ? nullptr : &*found;
}

bool ValidValue(UnitKind kind, const std::string& key, const std::string& value) {
    if (!FindField(kind, key)) return false;
    return kind == UnitKind::Indicator ? ValidIndicator(key, value) : ValidSensor(key, value);
}

std::string Inconsistency(const UnitSettings& settings) {
    if (settings.kind == UnitKind::Indicator) {
        const auto ids = ParseIds(settings.Value(keys::kIds));
        const std::set<std::uint16_t> distinct(ids.begin(), ids.end());
        // Emptiness is tested first because `back` needs an entry. "5, 7, 25" passes; "5, 25, 7"
        // and "5, 5, 25" do not.
        if (ids.empty() || ids.back() != ind::kNewUnitId || distinct.size() != ids.size())
            return "список ID БС должен кончаться ID 25, без повторов";
        // `ApplyNetwork` sends both in one buffer, so one without the other cannot be written.
        if (settings.Has(keys::kMask) != settings.Has(keys::kGateway)) return "маска подсети и шлюз задаются вместе";
        return {};
    }
    const auto threshold1 = WholeNumber(settings.Value(keys::kThreshold1));
    const auto threshold2 = WholeNumber(settings.Value(keys::kThreshold2));
    // Equal thresholds are allowed. With either one missing or unreadable there is nothing to
    // compare, and no reason is returned.
    if (threshold1 && threshold2 && *threshold1 > *threshold2) return "порог 1 выше порога 2";
    return {};
}

std::vector<std::uint16_t> ParseIds(const std::string& text) {
    std::vector<std::uint16_t> ids;
    std::size_t from = 0;
    while (true) {
        const std::size_t end = text.find(',', from);
        std::string part = text.substr(from, end - from);
        // Only spaces before a number are dropped, so "5, 7" is read but "5 ,7" is not. A part of
        // spaces alone becomes empty and fails below, as does the one after a trailing comma.
        part.erase(0, part.find_first_not_of(' '));
        const auto id = WholeNumber(part, 255);
        // One bad part empties the whole result, so callers never act on half a list.
        if (!id || *id == 0) return {};
        ids.push_back(*id);
        if (end == std::string::npos) return ids;
        from = end + 1;
    }
}

std::optional<std::uint16_t> WholeNumber(const std::string& text, unsigned max) {
    // The digit limit comes before `stoul`, which therefore sees 99999 at most and can neither
    // throw nor overflow. Signs, spaces and decimal points are refused.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return {};
    const unsigned long number = std::stoul(text);
    // "65536" has five digits but stops here. `max` must not exceed 65535, or the cast below would
    // cut the number.
    if (number > max) return {};
    return static_cast<std::uint16_t>(number);
}

}  // namespace kalvio::unitsettings
