#include "service/StartCalbADC.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "journal/Recorder.h"
#include "link/HeldReport.h"
#include "link/Connect1.h"
#include "link/LinkMessages.h"
#include "model/SensorMap.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"
#include "service/CalibADC.h"

namespace kalvio::service {

using namespace ids::adc_wizard;
namespace unit = model::sensor;

namespace {

constexpr std::size_t kFieldChars = 19;
// The unit takes a 1 in its day register as the start of a calibration.
constexpr int kStartRegister = unit::kCalibrationDay;
constexpr std::uint16_t kStartValue = 1;

constexpr const char* kPointCountQuestion = "Введите количество точек (от 1 до 4)";
constexpr std::array<const char*, unit::kMaxCalibrationPoints> kConcentrationQuestions = {
    "Задайте концентрацию для первой точки в процентах НКПР (от 0 до 50)",
    "Задайте концентрацию для второй точки в процентах НКПР  (от 0 до 50)",
    "Задайте концентрацию для третьей точки в процентах НКПР (от 0 до 50)",
    "Задайте концентрацию для четвертой точки в процентах НКПР (от 0 до 50)",
};
constexpr const char* kStampQuestion = "Введите номер клейма (любое целое число)";

// What the record holds for the engineer: each point's concentration and both codes,
// the date, and the stamp where the tool knows it (the unit does not keep it).
std::vector<journal::Value> Described(const AdcRecord& record, bool withStamp) {
    std::vector<journal::Value> values{{CStartCalbADC::kPointsName, std::to_string(record.Points())}};
    for (int point = 1; point <= record.Points(); ++point) {
        const std::string name = "Точка " + std::to_string(point) + ": ";
        values.push_back({name + "концентрация, % НКПР", std::to_string(record.Concentration(point))});
        values.push_back({name + "код канала 1", std::to_string(record.Code1(point))});
        values.push_back({name + "код канала 2", std::to_string(record.Code2(point))});
    }
    values.push_back({CStartCalbADC::kDateName, record.DateText()});
    if (withStamp) values.push_back({CStartCalbADC::kStampName, std::to_string(record.Stamp())});
    return values;
}

}  // namespace

CStartCalbADC::CStartCalbADC() : CStartCalbADC(nullptr, nullptr, 0) {}

CStartCalbADC::CStartCalbADC(link::CConnect* lent, AdcRecord* shared, int step)
    : Dialog(kalvio::resources::DialogTemplateById(kTemplate)),
      link(lent),
      record_(shared ? *shared : ownRecord_),
      step_(step),
      pointCount_(record_.Points()) {}

void CStartCalbADC::ShowQuestion() {
    // The stamp comes after the last point, whatever that point's number.
    if (step_ > 0 && step_ == pointCount_ + 1)
        SetText(kQuestion, kStampQuestion);
    else if (step_ == 0)
        SetText(kQuestion, kPointCountQuestion);
    else
        SetText(kQuestion, kConcentrationQuestions[static_cast<std::size_t>(step_ - 1)]);
    SetText(kAnswerField, "0");
}

void CStartCalbADC::OnCommand(int id) {
    if (id == kApply) Apply();
    if (id == kExit) EndDialog(1);
}

void CStartCalbADC::Apply() {
    // Saturated, so a long number cannot wrap into a valid range.
    const int value = FieldInteger(kAnswerField, kFieldChars);
    pointCount_ = record_.Points();
    if (step_ == 0)
        TakePointCount(value);
    else if (step_ <= pointCount_)
        TakeConcentration(value);
    else
        TakeStamp(value);
}

void CStartCalbADC::TakePointCount(int count) {
    if (count < 1 || count > unit::kMaxCalibrationPoints) {
        platform::ShowMessage(kPointCountRange);
        return;
    }
    // The console's polling has ended before the procedure takes the line.
    if (stopPolling && !stopPolling()) return;
    if (link) {
        bool started = false;
        if (!ui::RunOffWindow(traffic_, [&] {
                started = link->WriteRegisters(link::RegisterBase + kStartRegister, 1, &kStartValue) != 0;
            }))
            return;
        if (!started) return;  // the link has said why; the count may be given again
    }
    record_.SetPoints(count);
    pointCount_ = count;
    step_ = 1;
    ShowQuestion();
}

void CStartCalbADC::TakeConcentration(int percent) {
    if (percent < 0 || percent > kMaxConcentration) {
        platform::ShowMessage(kConcentrationRange);
        return;
    }
    // 0 may follow any point; any other concentration may not fall below the last.
    if (step_ >= 2 && percent != 0 && percent < record_.Concentration(step_ - 1)) {
        platform::ShowMessage(kNotIncreasing);
        return;
    }
    record_.SetConcentration(step_, percent);
    CCalibADC live(link, record_, step_);
    if (live.RunModal() == CCalibADC::kTaken) {
        CStartCalbADC next(link, &record_, step_ + 1);
        next.record = record;
        next.asFound = asFound;
        next.gas = gas;
        next.RunModal();
    }
    EndDialog(0);
}

void CStartCalbADC::TakeStamp(int stamp) {
    if (stamp < 1 || stamp > kMaxStamp) {
        platform::ShowMessage(kStampRange);
        return;
    }
    record_.Complete(platform::Today(), stamp);
    if (platform::ShowMessage(kConfirm, platform::MessageButtons::OkCancel) != platform::MessageAnswer::Ok) {
        EndDialog(1);
        return;
    }
    if (!link) {
        platform::ShowMessage(link::link_text::kNotConnected);
        return;
    }
    // A record the unit did not take can be sent again from this window; the link has
    // said what failed.
    journal::Change change{kProcedure, {}, Described(record_, true)};
    if (asFound) change.before = Described(AdcRecord::AsFound(*asFound), false);
    change.gas = gas;
    ui::RunOffWindow(traffic_, [this, &change] {
        const link::HeldReport report;
        const bool stored = link->WriteAndStore(unit::kCalibrationFirst, AdcRecord::kSentWords, record_.Sent());
        journal::RecordChange(record, change, stored, report.WhyOr(journal::kNotConfirmed));
    });
}

}  // namespace kalvio::service
