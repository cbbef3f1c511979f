/*
 * Finds the DAC codes for 4 mA and 20 mA in two passes over one field and stores them as a pair.
 * Try writes the typed code to the live output, while Accept keeps it in pair_. The first Accept
 * only moves stage_ on and sends nothing; the second writes both codes, records the change and
 * sends the closing command. Both paths go through ReadCode first, which leaves its result in
 * code_.
 */
#include "service/CalibDAC.h"

#include <string>

#include "journal/Recorder.h"
#include "link/Connect1.h"
#include "link/HeldReport.h"
#include "link/LinkMessages.h"
#include "model/SensorMap.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"

namespace kalvio::service {

using namespace ids::dac_calibration;
namespace unit = model::sensor;

namespace {

constexpr std::size_t kFieldChars = 9;

// Wants a digit first or right after a single sign: "-5" and "12x" pass, while "", "+" and " 7" do
// not.
bool StartsWithNumber(const std::string& text) {
    const std::size_t digit = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    return digit < text.size() && text[digit] >= '0' && text[digit] <= '9';
}

}  // namespace

CCalibDAC::CCalibDAC() : Dialog(kalvio::resources::DialogTemplateById(kTemplate)) {}

void CCalibDAC::OnCommand(int id) {
    if (id == kTry) Try();
    if (id == kApply) Accept();
}

bool CCalibDAC::ReadCode() {
    // Text that is no number leaves the last code in place.
    if (StartsWithNumber(FieldText(kCodeField, kFieldChars))) code_ = FieldInteger(kCodeField, kFieldChars);
    // pair_[0] is 0 until the 4 mA code is accepted and is the floor from then on: after 12000, a
    // code of 11999 is refused and 12000 passes. The upper limit keeps the later casts to 16 bits
    // lossless.
    if (code_ < 0 || code_ < pair_[0] || code_ > kMaxCode) {
        platform::ShowMessage(kInvalidCode);
        return false;
    }
    return true;
}

void CCalibDAC::Try() {
    if (!ReadCode() || !link) return;
    const std::uint16_t code = static_cast<std::uint16_t>(code_);
    const bool opening = stage_ == k4mA;
    ui::RunOffWindow(traffic_, [&] {
        if (opening && !link->SendCommand(link::CConnect::kCommandBeginWrite)) return;
        link->WriteRegisters(link::RegisterBase + unit::kDacCode, 1, &code);
    });
}

void CCalibDAC::Accept() {
    if (!ReadCode()) return;
    if (stage_ == k4mA) {
        pair_[0] = static_cast<std::uint16_t>(code_);
        SetText(kStage, "20 мА");
        // ReadCode refuses this 0 whenever the 4 mA code is above 0, so accepting twice in a row
        // does not store a pair.
        SetText(kCodeField, "0");
        stage_ = k20mA;
        return;
    }
    if (stage_ != k20mA) return;
    if (!link) {
        platform::ShowMessage(link::link_text::kNotConnected);
        return;
    }
    pair_[1] = static_cast<std::uint16_t>(code_);
    bool stored = false;
    const auto described = [](int code4mA, int code20mA) {
        return std::vector<journal::Value>{{kCode4mAName, std::to_string(code4mA)},
                                           {kCode20mAName, std::to_string(code20mA)}};
    };
    const journal::Change change{
        kProcedure,
        asFound ? described((*asFound)[unit::kDac4mA], (*asFound)[unit::kDac20mA]) : std::vector<journal::Value>{},
        described(pair_[0], pair_[1])};
    if (!ui::RunOffWindow(traffic_, [&] {
            const link::HeldReport report;
            const bool written = link->WriteAndStore(unit::kDac4mA, 2, pair_);
            // The pair is the unit's once stored; the closing command does not undo that.
            journal::RecordChange(record, change, written, report.WhyOr(journal::kNotConfirmed));
            // Needs the closing command as well: if only that fails, stage_ stays at k20mA
            // although the record already shows the pair as written.
            stored = written && link->SendCommand(link::CConnect::kCommandClose);
        }))
        return;
    // A pair the unit did not store can be accepted again.
    if (stored) stage_ = kDone;
}

}  // namespace kalvio::service
