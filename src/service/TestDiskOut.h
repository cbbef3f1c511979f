#pragma once
#include "journal/Recorder.h"
#include "link/LinkFwd.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"
#include "resources/ids/DiscreteOutputTestIds.h"

namespace kalvio::service {

// "Тест дискретных выходов": switches all of the unit's discrete outputs and indicators
// on, by the command values of the way the console reaches the unit.
class CTestDiskOut : public kalvio::ui::Dialog {
public:
    // In the service record: each press the unit took, or did not.
    static constexpr const char* kProcedure = "Тест дискретных выходов";
    static constexpr const char* kStepName = "Шаг теста";
    static constexpr const char* kEndStep = "конец теста";

    CTestDiskOut();

    link::CConnect* link = nullptr;       // the console's, not owned
    journal::Recorder* record = nullptr;  // the service record; null keeps none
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
