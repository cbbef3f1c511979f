#pragma once
#include <cstdint>
#include <functional>

#include "journal/Recorder.h"
#include "link/LinkFwd.h"

namespace kalvio::sensor {

using link::CConnect;

// Moves a sensor unit's calibration so that the present ADC codes become its zero:
// point 1 takes the present codes and the higher points move by the same amount.
namespace zero_correction {

inline constexpr const char* kRefused = "Корректировка не допустима, необходима перекалибровка";
inline constexpr const char* kQuestion = "Для изменения настройки нуля нажмите 'ОК', для выходы 'Отмена'";
// In the service record.
inline constexpr const char* kProcedure = "Корректировка нуля";

// Above this a shift of the zero would hide real gas: the unit needs a calibration.
bool Allowed(float concentration);
// A stored code moved by `delta`, modulo 65536.
std::uint16_t Shifted(std::uint16_t code, int delta);

// The register traffic alone. Stops at the first failed exchange (the link has said
// why); what was written before stays. True when every step succeeded. Each point's
// codes go into `change` before and after, as its write is sent.
bool Apply(CConnect& link, journal::Change& change);

// Runs the traffic somewhere that does not hold up the window, and returns when done.
using TrafficRunner = std::function<void(const std::function<void()>& traffic)>;

// The whole command: the guard, the question, then the traffic when there is a link,
// through `runner` (on the calling thread when it is empty), and its entry in `record`
// once a write was sent.
void Run(CConnect* link, float concentration, journal::Recorder* record, const TrafficRunner& runner = {});

}  // namespace zero_correction

}  // namespace kalvio::sensor
