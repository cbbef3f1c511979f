// The device-type choice, driven as a user would through the scripted backend.
#include <gtest/gtest.h>

#include "app/StartDlg.h"
#include "ui/ScriptedBackend.h"

namespace kalvio::test {

using namespace app;
namespace {

namespace script = ui::script;

// Written out here, not taken from a header, so a change of these numbers in the dialog must be
// repeated here. The Qt test clicks the same four control numbers.
constexpr int kTemplate = 129, kApply = 1000, kCancel = 1001, kSensor = 1002, kIndicator = 1003;

// The steps are queued under the template's number before RunModal, which returns only once the
// dialog has ended; a script therefore has to finish with a step that ends it. The result is the
// code the dialog ended with: a unit code or ui::kIdCancel.
int RunStart(ui::ScriptedBackend& backend, std::vector<ui::Step> steps) {
    backend.OnOpen(kTemplate, std::move(steps));
    CStartDlg dialog;
    return dialog.RunModal();
}

TEST(StartDlg, OpensWithNeitherTypeChosen) {
    ui::ScriptedBackend backend;
    // Both start as true, the opposite of what is expected, so the test also fails if the step
    // that reads the buttons never runs.
    bool indicatorChecked = true, sensorChecked = true;
    RunStart(backend, {script::Do([&](ui::Dialog& d) {
                           indicatorChecked = d.IsChecked(kIndicator);
                           sensorChecked = d.IsChecked(kSensor);
                       }),
                       script::Click(kCancel)});
    EXPECT_FALSE(indicatorChecked);
    EXPECT_FALSE(sensorChecked);
    EXPECT_TRUE(backend.Errors().empty());
}

TEST(StartDlg, ApplyWithoutChoiceAsksForOneAndStaysOpen) {
    ui::ScriptedBackend backend;
    // Starts as true for the same reason: only the step between the two Apply clicks can turn it
    // false.
    bool endedAfterFirstApply = true;
    const int result =
        RunStart(backend, {script::Click(kApply), script::Do([&](ui::Dialog& d) { endedAfterFirstApply = d.Ended(); }),
                           script::Click(kSensor), script::Click(kApply)});
    EXPECT_FALSE(endedAfterFirstApply);
    // Comparing the whole list also proves that the second Apply, made with the sensor chosen,
    // raised no further message.
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{"Выберите тип устройства"});
    EXPECT_EQ(result, kSensorUnit);
    EXPECT_TRUE(backend.Errors().empty());
}

struct ChoiceCase {
    const char* name;
    std::vector<ui::Step> steps;
    int result;
};

TEST(StartDlg, EndsWithTheChosenCodeOrCancelled) {
    // A choice made before cancelling must not leak into the result: the sensor is clicked and
    // then Cancel, yet ui::kIdCancel is expected.
    const ChoiceCase cases[] = {
        {"indicator", {script::Click(kIndicator), script::Click(kApply)}, kIndicatorUnit},
        {"sensor", {script::Click(kSensor), script::Click(kApply)}, kSensorUnit},
        {"last choice counts",
         {script::Click(kSensor), script::Click(kIndicator), script::Click(kApply)},
         kIndicatorUnit},
        {"Enter applies", {script::Click(kIndicator), script::Enter()}, kIndicatorUnit},
        {"cancel button", {script::Click(kSensor), script::Click(kCancel)}, ui::kIdCancel},
        {"Escape", {script::Escape()}, ui::kIdCancel},
        {"close box", {script::Click(kIndicator), script::CloseBox()}, ui::kIdCancel},
    };
    for (const ChoiceCase& c : cases) {
        // A new backend for each case, so messages and errors recorded in one cannot count against
        // the next.
        ui::ScriptedBackend backend;
        EXPECT_EQ(RunStart(backend, c.steps), c.result) << c.name;
        EXPECT_TRUE(backend.MessageTexts().empty()) << c.name;
        EXPECT_TRUE(backend.Errors().empty()) << c.name;
    }
}

}  // namespace
}  // namespace kalvio::test
