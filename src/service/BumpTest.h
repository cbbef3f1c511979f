#pragma once
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "bump/BumpVerdict.h"
#include "journal/Recorder.h"
#include "model/SnapshotFeed.h"
#include "ui/Dialog.h"

namespace kalvio::service {

// "Проверка газом": the engineer applies gas of a known concentration; the dialog shows
// the unit's readings as the console polls them, judges them by the plant's rules and
// records the verdict, then waits for the gas to be purged, says the verdict once more and
// closes. It sends nothing to the unit. Closed before the verdict, it records nothing.
class CBumpTest : public kalvio::ui::Dialog {
public:
    static constexpr const char* kBadGas = "Введите концентрацию газа от 1 до 100 % НКПР";
    static constexpr const char* kNoReadingYet = "Нет показаний прибора: дождитесь опроса";
    static constexpr const char* kBelowThreshold1 = "Газ этой концентрации не вызовет срабатывания порога 1";
    static constexpr const char* kReady = "Нажмите \"Начать\" и подайте газ на прибор";
    static constexpr const char* kExposure = "Подача газа: ждём срабатывания порогов и установления показаний";
    static constexpr const char* kPurge = "Продувка: снимите газ и дождитесь показаний ниже порога 1";
    static constexpr const char* kPassed = "Годен";
    static constexpr const char* kFailed = "Не годен: ";
    // Said once the purge has ended, as the window goes: the verdict may have come with it.
    static constexpr const char* kPassedMessage = "Проверка газом пройдена";
    static constexpr const char* kFailedMessage = "Проверка газом не пройдена: ";
    static constexpr int kMaxGas = 100;
    static constexpr int kTickTimer = 1;
    static constexpr int kTickMs = 250;

    // `feed`: the console's polling, watched while the dialog runs.
    explicit CBumpTest(model::SnapshotFeed& feed);

    journal::Recorder* record = nullptr;
    bump::Limits limits;
    // Seconds on a clock that only moves forward; tests turn it by hand.
    std::function<double()> clock;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnOK() override { Start(); }
    void OnTimer(int timerId) override;

private:
    struct Reading {
        double at;
        model::PollSnapshot snapshot;
    };
    void Start();
    // Takes the readings the poll handed over and judges them; on the window thread.
    void Advance();
    void Show(const model::PollSnapshot& last);
    void Verdict();

    model::SnapshotFeed& feed_;
    std::mutex mutex_;  // over what the poll hands over
    std::vector<Reading> pending_;
    std::optional<model::PollSnapshot> last_;
    std::optional<bump::BumpVerdict> verdict_;
    double startedAt_ = 0.0;
    bool recorded_ = false;
    // Last: ends the watching first, before what the watcher fills goes.
    model::SnapshotFeed::Watch watch_;
};

}  // namespace kalvio::service
