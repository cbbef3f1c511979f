#include "service/CalibADC.h"

#include <chrono>
#include <string>

#include "link/Connect1.h"
#include "model/CodeText.h"
#include "model/SensorMap.h"
#include "platform/Sleeper.h"
#include "resources/Resources.h"

namespace kalvio::service {

using namespace ids::adc_codes;
namespace unit = model::sensor;

namespace {
constexpr std::size_t kCodeChars = 20;
}  // namespace

CCalibADC::CCalibADC(link::CConnect* link, AdcRecord& record, int point)
    : Dialog(kalvio::resources::DialogTemplateById(kTemplate)), link_(link), record_(record), point_(point) {}

// The reader sets this window's fields; it ends before they go.
CCalibADC::~CCalibADC() { reader_.Stop(); }

void CCalibADC::OnInitDialog() {
    SetText(kPointNumber, std::to_string(point_));
    // Without a link there is nothing to read.
    if (link_) reader_.Start([this](const std::atomic<bool>& run) { Read(run); });
}

void CCalibADC::Read(const std::atomic<bool>& run) {
    while (run) {
        link::FrameBuffer reply{};
        // A failed read leaves the last codes; the link has said why.
        if (link_->ReadRegisters(link::RegisterBase + unit::kAdcCode1, 2, reply)) {
            const std::uint16_t code1 = link::ReplyWord(reply, 0), code2 = link::ReplyWord(reply, 1);
            SetText(kChannel1Hex, model::HexCode(code1));
            SetText(kChannel1Dec, std::to_string(code1));
            SetText(kChannel2Hex, model::HexCode(code2));
            SetText(kChannel2Dec, std::to_string(code2));
        }
        platform::SleepFor(std::chrono::milliseconds(kReadPeriodMs));
    }
}

void CCalibADC::OnCommand(int id) {
    if (id == kApply) Take();
    if (id == kExit) Leave();
}

void CCalibADC::Take() {
    // The codes taken are the last ones shown: the reader has ended before they are read.
    if (!reader_.Stop()) return;
    record_.SetCodes(point_, static_cast<std::uint16_t>(FieldInteger(kChannel1Dec, kCodeChars)),
                     static_cast<std::uint16_t>(FieldInteger(kChannel2Dec, kCodeChars)));
    EndDialog(kTaken);
}

void CCalibADC::Leave() {
    if (reader_.Stop()) EndDialog(kLeft);
}

}  // namespace kalvio::service
