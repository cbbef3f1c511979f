#pragma once
#include "ui/Dialog.h"

namespace kalvio::app {

// Device type codes the start dialog returns and the application understands.
inline constexpr int kIndicatorUnit = 3;
inline constexpr int kSensorUnit = 5;

// Asks which kind of unit is to be served; ends with its code, or with the cancel result.
class CStartDlg : public ui::Dialog {
public:
    CStartDlg();

protected:
    void OnCommand(int id) override;

private:
    int chosen_ = 0;  // nothing chosen yet
};

}  // namespace kalvio::app
