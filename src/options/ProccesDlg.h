#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "journal/Recorder.h"
#include "model/IndicatorMap.h"
#include "options/ProccesStart.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"

namespace kalvio::options {

// A text and a progress bar over a job that runs one step per value on a worker; the
// dialog ends itself with 1 after the last step. It has no buttons: Esc ends it only
// once the worker has ended (a load whose start failed).
class CProccesDlg : public kalvio::ui::Dialog {
public:
    enum JobKind : int { kNoJob = 0, kWaitJob = 1, kConfigJob = 2 };

    CProccesDlg();
    ~CProccesDlg() override;

    int jobKind = kNoJob;
    int stepCount = 0;
    std::array<int, model::indicator::kMaxEntries> stepValues{};
    CConnect* link = nullptr;
    std::string text;
    std::string title;  // the configuration job's only
    int started = 1;    // set by the worker before its first step
    // The configuration job's entry in the service record, made on the worker as the
    // load ends: confirmed once the unit took every step. Null keeps none.
    journal::Recorder* record = nullptr;
    journal::Change change;

    // The IDs of a configuration as the record names them: "ID БС" = "5, 9, 25".
    static journal::Value EntriesValue(const std::vector<int>& ids);

    // After the run: every step of the job ran and the unit took each of them.
    bool Completed() const { return Result() == 1 && job_ && !job_->Failed(); }

protected:
    void OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

private:
    void Steps();

    std::unique_ptr<CProccesStart> job_;
    // After the job: destroyed first, so the job goes only after its worker returned.
    kalvio::ui::Worker worker_;
};

}  // namespace kalvio::options
