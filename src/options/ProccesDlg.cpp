#include "options/ProccesDlg.h"

#include <algorithm>

#include "link/Connect1.h"
#include "link/HeldReport.h"
#include "resources/Resources.h"
#include "resources/ids/ProgressIds.h"

namespace kalvio::options {

namespace ids = kalvio::ids::progress;

CProccesDlg::CProccesDlg() : Dialog(resources::DialogTemplateById(ids::kTemplate)) {}

CProccesDlg::~CProccesDlg() { worker_.ClearRunFlag(); }

void CProccesDlg::OnInitDialog() {
    if (jobKind == kWaitJob) {
        job_ = std::make_unique<CProccesWait>();
    } else if (jobKind == kConfigJob) {
        auto config = std::make_unique<CProccesConfig>();
        config->count = stepCount;
        config->link = link;
        job_ = std::move(config);
        SetCaption(title);
    }
    SetRange(ids::kBar, 0, stepCount);
    SetStep(ids::kBar, 1);
    SetText(ids::kText, text);
    worker_.Start([this](const std::atomic<bool>&) { Steps(); });
}

journal::Value CProccesDlg::EntriesValue(const std::vector<int>& ids) {
    std::string text;
    for (const int id : ids) text += (text.empty() ? "" : ", ") + std::to_string(id);
    return {"ID БС", text};
}

void CProccesDlg::Steps() {
    if (!job_) return;
    const link::HeldReport report;
    // The announcement is an exchange like the steps: on the worker, never on the window.
    if (jobKind == kConfigJob) {
        started = static_cast<CProccesConfig&>(*job_).Start();
        // Close takes the link's lock, so an exchange of the polling worker ends first.
        if (!started && link) link->Close();
    }
    if (started == 1) {
        const int steps = std::clamp(stepCount, 0, static_cast<int>(stepValues.size()));
        for (int i = 0; i < steps; ++i) {
            job_->Run(jobKind == kWaitJob ? 0 : stepValues[static_cast<std::size_t>(i)]);
            StepIt(ids::kBar);
        }
    }
    if (jobKind == kConfigJob)
        journal::RecordChange(record, change, started == 1 && !job_->Failed(), report.WhyOr(journal::kNotConfirmed));
    if (started == 1) EndDialog(1);
}

void CProccesDlg::OnCancel() {
    // The worker ends the dialog itself; only one that ended without doing so lets Esc go.
    if (worker_.Active()) return;
    EndDialog(kalvio::ui::kIdCancel);
}

}  // namespace kalvio::options
