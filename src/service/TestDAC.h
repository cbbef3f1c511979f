#pragma once
#include "link/LinkFwd.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Worker.h"
#include "resources/ids/DacPercentTestIds.h"

namespace kalvio::service {

// "Тест ЦАП" of a unit at the new-unit address or behind an indicator unit: starts the
// unit's DAC test and shows the output in percent of scale it reports.
class CTestDAC : public kalvio::ui::Dialog {
public:
    static constexpr int kReadTimer = 2;
    static constexpr int kReadPeriodMs = 200;

    CTestDAC();
    ~CTestDAC() override;

    link::CConnect* link = nullptr;  // the console's, not owned

protected:
    void OnCommand(int id) override;
    void OnOK() override { Start(); }
    void OnCancel() override;
    void OnTimer(int timerId) override;

private:
    void Start();
    void Exit();
    // Stops the timer and waits for a read in progress; false when it is stuck.
    bool StopReading();

    bool started_ = false;
    kalvio::ui::Worker traffic_;
    // One read per tick, off the window; a tick that finds the last read still going
    // (a slow line, or its message box still up) is skipped.
    kalvio::ui::Worker reader_;
};

}  // namespace kalvio::service
