/*
 * Judges a gas test from the readings that the feed hands over. The subscriber stamps each
 * snapshot and queues it under mutex_; each timer tick runs Advance, which empties the queue,
 * passes the readings to verdict_ and refreshes the fields. Until Start creates verdict_, Advance
 * only keeps the latest reading, which Start needs for its threshold check. Leaving the exposure
 * stage records the verdict once; reaching Done repeats it in a message and ends the dialog.
 */
#include "service/BumpTest.h"

#include <chrono>
#include <cmath>
#include <string>

#include "bump/BumpRecord.h"
#include "language/Language.h"
#include "model/ConcentrationText.h"
#include "model/Decode.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"
#include "resources/ids/BumpTestIds.h"

namespace kalvio::service {

using namespace ids::bump_test;

namespace {

constexpr std::size_t kGasChars = 8;
constexpr const char* kNone = "—";

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string TimeText(const std::optional<double>& at) { return at ? bump::SecondsText(*at) : kNone; }

}  // namespace

CBumpTest::CBumpTest(model::SnapshotFeed& feed)
    : Dialog(resources::DialogTemplateById(kTemplate)), clock(SteadySeconds), feed_(feed) {}

void CBumpTest::OnInitDialog() {
    SetText(kTolerance, std::to_string(limits.tolerancePercent));
    SetText(kTimeLimit, std::to_string(limits.timeLimitSeconds));
    SetText(kRemaining, std::to_string(limits.timeLimitSeconds));
    // The callback only stamps and queues; fields and verdict_ are left to Advance. The time is
    // taken before the lock, so waiting for mutex_ does not shift it.
    watch_ = feed_.Subscribe([this](const model::PollSnapshot& snapshot) {
        const double at = clock();
        const std::lock_guard lock(mutex_);
        pending_.push_back({at, snapshot});
    });
    SetTimer(kTickTimer, kTickMs);
    SetFocus(kGas);
}

void CBumpTest::OnCommand(int id) {
    if (id == kStart) Start();
}

void CBumpTest::OnTimer(int timerId) {
    if (timerId == kTickTimer) Advance();
}

void CBumpTest::Start() {
    // OnOK leads here too, so disabling the button is not enough: without this check a second OnOK
    // would replace the running verdict.
    if (verdict_) return;
    // Empties the queue first, so the checks below use the newest reading; without verdict_
    // nothing is judged yet.
    Advance();
    const int gas = FieldInteger(kGas, kGasChars);
    if (gas < 1 || gas > kMaxGas) {
        platform::ShowMessage(kBadGas);
        SetFocus(kGas);
        return;
    }
    if (!last_) {
        platform::ShowMessage(kNoReadingYet);
        return;
    }
    // Gas that cannot trip the first threshold tests nothing.
    if (!model::ThresholdExceeded(static_cast<float>(gas), last_->threshold1)) {
        platform::ShowMessage(kBelowThreshold1);
        SetFocus(kGas);
        return;
    }
    verdict_.emplace(gas, limits);
    // Zero point for the times given to verdict_: started at 100.0, a reading stamped 105.5 is
    // judged at 5.5 s.
    startedAt_ = clock();
    {
        // Only readings taken after the start count.
        const std::lock_guard lock(mutex_);
        pending_.clear();
    }
    Enable(kGas, false);
    Enable(kStart, false);
    SetText(kStage, kExposure);
}

void CBumpTest::Advance() {
    std::vector<Reading> readings;
    {
        const std::lock_guard lock(mutex_);
        // The swap keeps the lock short: judging and drawing use the local list while the feed
        // goes on queueing.
        readings.swap(pending_);
    }
    for (const Reading& r : readings) {
        last_ = r.snapshot;
        if (verdict_)
            verdict_->Reading(r.at - startedAt_, r.snapshot.concentration, r.snapshot.threshold1,
                              r.snapshot.threshold2);
    }
    // Runs even when no reading came, so time still passes for the verdict if the unit falls
    // silent.
    if (verdict_) verdict_->Tick(clock() - startedAt_);
    if (last_) Show(*last_);
    if (!verdict_) return;
    // Comes before the Done check, so a test that goes from exposure to Done within one tick is
    // still recorded before the dialog ends.
    if (verdict_->CurrentStage() != bump::Stage::Exposure && !recorded_) Verdict();
    if (verdict_->CurrentStage() == bump::Stage::Done) {
        // Stopped ahead of the message, so that no later tick can show it a second time.
        KillTimer(kTickTimer);
        const bump::Result& r = verdict_->Found();
        platform::ShowMessage(r.passed ? language::Tr(kPassedMessage)
                                       : language::Tr(kFailedMessage) + language::Tr(bump::ReasonText(r.reason)));
        EndDialog(kalvio::ui::kIdOk);
    }
}

void CBumpTest::Show(const model::PollSnapshot& last) {
    SetText(kReading, model::ConcentrationText(last.concentration));
    if (!verdict_) return;
    const bump::Result& r = verdict_->Found();
    SetText(kPeak, r.readings > 0 ? model::ConcentrationText(r.peak) : kNone);
    SetText(kThreshold1At, TimeText(r.threshold1At));
    SetText(kThreshold2At, TimeText(r.threshold2At));
    const double left =
        verdict_->CurrentStage() == bump::Stage::Exposure ? verdict_->Remaining(clock() - startedAt_) : 0;
    // Rounded up: 0.2 s left still shows 1, and 0 means that no time remains or exposure is over.
    SetText(kRemaining, std::to_string(static_cast<int>(std::ceil(left))));
}

void CBumpTest::Verdict() {
    // Recorded at once, before the purge: the verdict must not wait on the gas.
    recorded_ = true;
    const bump::Result& r = verdict_->Found();
    const char* reason = bump::ReasonText(r.reason);
    SetText(kVerdict, r.passed ? language::Tr(kPassed) : language::Tr(kFailed) + language::Tr(reason));
    SetText(kStage, kPurge);
    journal::RecordChange(record, bump::ChangeOf(r), r.passed, reason);
}

}  // namespace kalvio::service
