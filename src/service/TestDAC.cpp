#include "service/TestDAC.h"

#include <string>

#include "link/Connect1.h"
#include "link/HeldReport.h"
#include "model/SensorMap.h"
#include "resources/Resources.h"

namespace kalvio::service {

using namespace ids::dac_percent_test;
namespace unit = model::sensor;

CTestDAC::CTestDAC() : Dialog(kalvio::resources::DialogTemplateById(kTemplate)) {}

CTestDAC::~CTestDAC() { reader_.Stop(); }

void CTestDAC::OnCommand(int id) {
    if (id == kTest) Start();
    if (id == kExit) Exit();
}

void CTestDAC::Start() {
    if (started_ || !link) return;
    bool started = false;
    if (!ui::RunOffWindow(traffic_, [&] {
            started = Send({link::CConnect::kCommandBeginWrite, unit::kCommandDacTestStart}, kStarted);
        }))
        return;
    if (!started) return;  // the link has said why; a later "Тест" tries again
    started_ = true;
    SetTimer(kReadTimer, kReadPeriodMs);
}

void CTestDAC::OnTimer(int timerId) {
    if (timerId != kReadTimer || !link || reader_.Active()) return;
    reader_.Start([this](const std::atomic<bool>&) {
        link::FrameBuffer reply{};
        if (link->ReadRegisters(link::RegisterBase + unit::kDacTestOutput, 1, reply))
            SetText(kPercent, std::to_string(link::ReplyWord(reply, 0)));
    });
}

bool CTestDAC::StopReading() {
    KillTimer(kReadTimer);
    return reader_.Stop();
}

void CTestDAC::Exit() {
    if (!StopReading()) return;
    if (link && !ui::RunOffWindow(traffic_, [this] {
            // The end of the test is confirmed before the unit is told the write is over.
            Send({unit::kCommandDacTestEnd, link::CConnect::kCommandClose}, kEnded);
        }))
        return;
    EndDialog(0);
}

bool CTestDAC::Send(std::initializer_list<std::uint16_t> commands, const char* state) {
    const link::HeldReport report;
    const bool sent = link->SendCommands(commands) != 0;
    journal::RecordChange(record, {kProcedure, {}, {{kStateName, state}}}, sent, report.WhyOr(journal::kNotConfirmed));
    return sent;
}

void CTestDAC::OnCancel() {
    // Escape and the close box leave without ending the unit's test.
    if (StopReading()) EndDialog(kalvio::ui::kIdCancel);
}

}  // namespace kalvio::service
