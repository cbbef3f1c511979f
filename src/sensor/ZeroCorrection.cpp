/*
 * Shifts a unit's calibration codes by the distance between its present ADC codes and its stored
 * zero, one pair of registers at a time. Run checks the concentration, asks the user and passes
 * the traffic to the runner; Apply does the reads and writes and collects the changes, which Run
 * then records.
 */
#include "sensor/ZeroCorrection.h"

#include <algorithm>

#include "link/Connect1.h"
#include "link/HeldReport.h"
#include "model/SensorMap.h"
#include "platform/MessageSink.h"

namespace kalvio::sensor {

namespace zero_correction {
namespace {

namespace reg = kalvio::model::sensor;
using kalvio::platform::MessageAnswer;
using kalvio::platform::MessageButtons;
using kalvio::platform::ShowMessage;

bool ReadPair(link::CConnect& link, int first, std::uint16_t out[2]) {
    link::FrameBuffer reply{};
    if (!link.ReadRegisters(link::RegisterBase + first, 2, reply)) return false;
    out[0] = link::ReplyWord(reply, 0);
    out[1] = link::ReplyWord(reply, 1);
    return true;
}

// Writes the codes of calibration point `point`, noting them as changed from `held`.
bool WritePoint(link::CConnect& link, int point, const std::uint16_t held[2], const std::uint16_t codes[2],
                journal::Change& change) {
    // The change is noted before the write is sent, so a write that fails still appears in it.
    for (int channel = 0; channel < 2; ++channel) {
        const std::string name = "Точка " + std::to_string(point) + ": код канала " + std::to_string(channel + 1);
        change.before.push_back({name, std::to_string(held[channel])});
        change.after.push_back({name, std::to_string(codes[channel])});
    }
    return link.WriteRegisters(link::RegisterBase + reg::CalibrationCode1(point), 2, codes) != 0;
}

}  // namespace

// Strictly below 6: 5.9 passes, 6.0 does not, and a NaN is refused because the comparison is
// false.
bool Allowed(float concentration) { return concentration < 6.0f; }

// Keeping the low 16 bits makes the code wrap: 10 moved by -20 becomes 65526.
std::uint16_t Shifted(std::uint16_t code, int delta) { return static_cast<std::uint16_t>((code + delta) & 0xFFFF); }

bool Apply(link::CConnect& link, journal::Change& change) {
    std::uint16_t now[2], zero[2], count[2];
    if (!ReadPair(link, reg::kAdcCode1, now) || !ReadPair(link, reg::CalibrationCode1(1), zero)) return false;
    // Both shifts must be taken before point 1 is overwritten with the present codes. With a
    // present code of 1050 and a stored zero of 1000 the shift is 50, and a point 2 code of 3000
    // becomes 3050.
    const int delta1 = now[0] - zero[0], delta2 = now[1] - zero[1];
    if (!WritePoint(link, 1, zero, now, change)) return false;
    // ReadPair fetches two registers; only the first, the count, is used.
    if (!ReadPair(link, reg::kCalibrationPoints, count)) return false;
    // The record has four points; a larger count from a confused unit must not let the
    // shift run on into the calibration date and the DAC settings behind them.
    const int points = std::min<int>(count[0], reg::kMaxCalibrationPoints);
    for (int k = 2; k <= points; ++k) {
        std::uint16_t codes[2];
        if (!ReadPair(link, reg::CalibrationCode1(k), codes)) return false;
        const std::uint16_t moved[2] = {Shifted(codes[0], delta1), Shifted(codes[1], delta2)};
        if (!WritePoint(link, k, codes, moved, change)) return false;
    }
    return true;
}

void Run(link::CConnect* link, float concentration, journal::Recorder* record, const TrafficRunner& runner) {
    if (!Allowed(concentration)) {
        ShowMessage(kRefused, MessageButtons::Ok);
        return;
    }
    if (ShowMessage(kQuestion, MessageButtons::OkCancel) != MessageAnswer::Ok) return;
    if (!link) return;
    const auto traffic = [link, record] {
        const link::HeldReport report;
        journal::Change change{kProcedure, {}, {}};
        const bool applied = Apply(*link, change);
        // An empty list means that no write was reached, so there is nothing to record. A shift
        // that stopped halfway is recorded with `applied` false.
        if (!change.after.empty()) journal::RecordChange(record, change, applied, report.WhyOr(journal::kNotConfirmed));
    };
    if (runner)
        runner(traffic);
    else
        traffic();
}

}  // namespace zero_correction

}  // namespace kalvio::sensor
