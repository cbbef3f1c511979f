#pragma once
#include <functional>
#include <optional>

#include "journal/CalibrationDue.h"
#include "journal/Recorder.h"
#include "link/LinkFwd.h"
#include "model/PollSnapshot.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"
#include "resources/ids/AdcWizardIds.h"
#include "service/AdcRecord.h"

namespace kalvio::service {

// "Калибровка  АЦП": asks for the number of points, each point's concentration (the
// live codes of that point are taken in CCalibADC) and the stamp number, then stores
// the dated record in the unit. Each point opens the next question window over this one.
class CStartCalbADC : public kalvio::ui::Dialog {
public:
    static constexpr const char* kPointCountRange = "Введите значение от 1 до 4";
    static constexpr const char* kConcentrationRange = "Введите значение от 0 до 50";
    static constexpr const char* kNotIncreasing = "Введите значение концентрации больше предыдущего";
    static constexpr const char* kStampRange = "Введите значение от 1 до 255";
    static constexpr const char* kConfirm = "Для окончания калибровки и сохранения настроек нажмите 'OK' ";
    static constexpr int kMaxConcentration = 50;
    static constexpr int kMaxStamp = 255;
    // In the service record.
    static constexpr const char* kProcedure = "Калибровка АЦП";
    static constexpr const char* kPointsName = "Точек";
    static constexpr const char* kStampName = "Клеймо";
    static constexpr const char* kDateName = journal::kCalibrationDayName;

    // The first window: step 0 and a fresh record.
    CStartCalbADC();

    link::CConnect* link = nullptr;  // the console's, not owned; may be null
    // Stops the console's polling when the procedure takes the line; false when its
    // worker is stuck (the user has been told).
    std::function<bool()> stopPolling;
    journal::Recorder* record = nullptr;  // the service record; null keeps none
    // The unit's registers as its console's last poll found them; nothing records no
    // values before.
    std::optional<model::PollWords> asFound;
    std::vector<journal::Value> gas;  // the gas applied, as the engineer typed it

    int Step() const { return step_; }

protected:
    void OnInitDialog() override { ShowQuestion(); }
    void OnCommand(int id) override;
    void OnOK() override { Apply(); }

private:
    // A window of the procedure: the first keeps the record (`shared` null), each later
    // one shares the first one's.
    CStartCalbADC(link::CConnect* lent, AdcRecord* shared, int step);

    void ShowQuestion();
    void Apply();
    void TakePointCount(int count);
    void TakeConcentration(int percent);
    void TakeStamp(int stamp);

    AdcRecord ownRecord_;
    AdcRecord& record_;
    int step_ = 0;        // 0: number of points; 1..n: a point's concentration; n + 1: stamp
    int pointCount_ = 0;  // refreshed from the record at every answer
    kalvio::ui::Worker traffic_;
};

}  // namespace kalvio::service
