#pragma once
#include "link/LinkFwd.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"
#include "resources/ids/AdcCodesIds.h"
#include "service/AdcRecord.h"

namespace kalvio::service {

// "Текущий код АЦП": the unit's live ADC codes of both channels for one calibration
// point, until the engineer takes them once they have settled.
class CCalibADC : public kalvio::ui::Dialog {
public:
    static constexpr int kReadPeriodMs = 200;
    // Results: the codes were taken, or the procedure ends here.
    static constexpr int kTaken = 0;
    static constexpr int kLeft = 1;

    CCalibADC(link::CConnect* link, AdcRecord& record, int point);
    ~CCalibADC() override;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnOK() override { Take(); }
    void OnCancel() override { Leave(); }

private:
    void Take();
    void Leave();
    void Read(const std::atomic<bool>& run);

    link::CConnect* const link_;
    AdcRecord& record_;
    const int point_;
    kalvio::ui::Worker reader_;
};

}  // namespace kalvio::service
