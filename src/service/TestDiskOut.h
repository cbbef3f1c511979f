#pragma once
#include "link/LinkFwd.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Worker.h"
#include "resources/ids/DiscreteOutputTestIds.h"

namespace kalvio::service {

// "Тест дискретных выходов": switches all of the unit's discrete outputs and indicators
// on, by the command values of the way the console reaches the unit.
class CTestDiskOut : public kalvio::ui::Dialog {
public:
    CTestDiskOut();

    link::CConnect* link = nullptr;  // the console's, not owned
    int consoleMode = 0;

protected:
    void OnCommand(int id) override;
    void OnOK() override { Test(); }

private:
    void Test();
    void Exit();

    int presses_ = 0;  // presses the unit confirmed
    kalvio::ui::Worker traffic_;
};

}  // namespace kalvio::service
