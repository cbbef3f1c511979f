/*
 * Checks the two alarm thresholds and has the unit store them. Apply refuses bad values before any
 * traffic, then runs the whole exchange through the worker: a begin command, the write and store
 * of both words, and an end command if that succeeded. The service record is written inside the
 * exchange, for failures as well as successes. If the unit does not answer the begin command the
 * dialog stays open; once it has, the dialog ends even if the store failed.
 */
#include "service/InstalLevel.h"

#include <cstdint>
#include <string>

#include "journal/Recorder.h"
#include "link/HeldReport.h"
#include "link/Connect1.h"
#include "model/SensorMap.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"

namespace kalvio::service {

using namespace ids::thresholds;
namespace unit = model::sensor;

namespace {
constexpr std::size_t kFieldChars = 19;
// Thresholds are 16-bit words on the unit; a wider value must not wrap into range.
constexpr int kMaxThreshold = 65535;
}  // namespace

CInstalLevel::CInstalLevel() : Dialog(kalvio::resources::DialogTemplateById(kTemplate)) {}

void CInstalLevel::OnCommand(int id) {
    if (id == kApply) Apply();
    if (id == kCancelButton) EndDialog(kalvio::ui::kIdCancel);
}

void CInstalLevel::Apply() {
    const int threshold1 = FieldInteger(kThreshold1Field, kFieldChars);
    const int threshold2 = FieldInteger(kThreshold2Field, kFieldChars);
    // Tested ahead of the range so that a zero gets its own message.
    if (threshold1 == 0 || threshold2 == 0) {
        platform::ShowMessage(kZero);
        return;
    }
    const auto inRange = [](int t) { return t >= 1 && t <= kMaxThreshold; };
    // Equal thresholds are allowed; only a first one above the second is refused. The range check
    // must precede the 16-bit casts below, where 65537 would turn into 1.
    if (!inRange(threshold1) || !inRange(threshold2) || threshold1 > threshold2) {
        platform::ShowMessage(kBadThresholds);
        return;
    }
    if (!link) {
        platform::ShowMessage(kNotConnectedThresholds);
        EndDialog(0);
        return;
    }
    // Done means only that the unit answered the begin command, not that the thresholds were
    // stored.
    enum class Outcome { NoAnswer, Done } outcome = Outcome::NoAnswer;
    const std::uint16_t words[2] = {static_cast<std::uint16_t>(threshold1), static_cast<std::uint16_t>(threshold2)};
    const auto described = [](int first, int second) {
        return std::vector<journal::Value>{{kThreshold1Name, std::to_string(first)},
                                           {kThreshold2Name, std::to_string(second)}};
    };
    // Built before the exchange starts; without asFound the list of earlier values is empty rather
    // than filled with zeros.
    const journal::Change change{kProcedure,
                                 asFound ? described((*asFound)[unit::kThreshold1], (*asFound)[unit::kThreshold2])
                                         : std::vector<journal::Value>{},
                                 described(threshold1, threshold2)};
    // Recorded from the exchange itself: a change the unit confirms late is still a change.
    const bool finished = ui::RunOffWindow(traffic_, [&] {
        const link::HeldReport report;
        if (!link->SendCommand(link::CConnect::kCommandBeginWrite)) {
            journal::RecordChange(record, change, false, report.WhyOr(kNoAnswer));
            return;
        }
        outcome = Outcome::Done;
        // A failed block or store has already ended its bracket with 0 and said why.
        const bool stored = link->WriteAndStore(unit::kThreshold1, 2, words);
        journal::RecordChange(record, change, stored, report.WhyOr(journal::kNotConfirmed));
        if (stored) link->SendCommand(link::CConnect::kCommandEnd);
    });
    // An unfinished exchange says nothing about the outcome, so neither the message nor the
    // closing below may follow.
    if (!finished) return;
    if (outcome == Outcome::NoAnswer) {
        platform::ShowMessage(kNoAnswer);
        return;
    }
    EndDialog(0);
}

}  // namespace kalvio::service
