#pragma once
#include <cstdint>
#include <initializer_list>

#include "journal/Recorder.h"
#include "link/LinkFwd.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"
#include "resources/ids/DacPercentTestIds.h"

namespace kalvio::service {

// "Тест ЦАП" of a unit at the new-unit address or behind an indicator unit: starts the
// unit's DAC test and shows the output in percent of scale it reports.
class CTestDAC : public kalvio::ui::Dialog {
public:
    static constexpr int kReadTimer = 2;
    static constexpr int kReadPeriodMs = 200;
    // In the service record: the start and the end of the unit's test.
    static constexpr const char* kProcedure = "Тест ЦАП";
    static constexpr const char* kStateName = "Тест ЦАП";
    static constexpr const char* kStarted = "запущен";
    static constexpr const char* kEnded = "завершён";

    CTestDAC();
    ~CTestDAC() override;

    link::CConnect* link = nullptr;       // the console's, not owned
    journal::Recorder* record = nullptr;  // the service record; null keeps none

protected:
    void OnCommand(int id) override;
    void OnOK() override { Start(); }
    void OnCancel() override;
    void OnTimer(int timerId) override;

private:
    void Start();
    void Exit();
    // The commands, and their entry in the record with the test's state they set.
    bool Send(std::initializer_list<std::uint16_t> commands, const char* state);
    // Stops the timer and waits for a read in progress; false when it is stuck.
    bool StopReading();

    bool started_ = false;
    kalvio::ui::Worker traffic_;
    // One read per tick, off the window; a tick that finds the last read still going
    // (a slow line, or its message box still up) is skipped.
    kalvio::ui::Worker reader_;
};

}  // namespace kalvio::service
