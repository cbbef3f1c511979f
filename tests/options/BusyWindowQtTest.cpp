// The serial-line options of a sensor unit in a real (offscreen) Qt window, driven with
// real mouse and key events while the unit is busy with the write: the click returns at
// once, the buttons are greyed, a second click does nothing, and Esc closes only once the
// unit has taken the whole write.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "resources/ids/SerialOptionsIds.h"
#include "HeldExchange.h"
#include "QtDriver.h"
#include "QtUser.h"
#include "ScriptedIndicator.h"
#include "options/Options.h"

namespace kalvio::test {
namespace {

using namespace ids::serial_options;

const std::vector<Seen> kWrite = {{16, 34, 1, {1}}, {16, 2, 2, {7, 1}}, {16, 34, 1, {3}}, {16, 34, 1, {0}}};

class SensorOptionsInQt : public OptionsFailures {
protected:
    // Clicks into the number field, types 7 and clicks "Применить".
    static void TypeAndApply(qt::DialogWindow& window) {
        auto* number = WidgetOf<QLineEdit>(window, kNumberField);
        ASSERT_NE(number, nullptr);
        QTest::mouseClick(number, Qt::LeftButton);
        number->selectAll();
        QTest::keyClicks(number, "7");
        QTest::mouseClick(WidgetOf<QPushButton>(window, kApply), Qt::LeftButton);
    }

    // Runs the dialog with `act` inside its window; a failed check in `act` still ends it.
    int RunActing(ui::Dialog& dialog, const std::function<void(qt::DialogWindow&)>& act) {
        WhenOpen(qtBackend, [&](qt::DialogWindow& window) {
            act(window);
            held.Release();
            if (!dialog.Ended()) dialog.EndDialog(ui::ScriptedBackend::kForcedEnd);
        });
        return dialog.RunModal();
    }

    qt::QtBackend qtBackend;
    HeldExchange held;
};

TEST_F(SensorOptionsInQt, ButtonsAreGreyedWhileTheUnitIsBusyAndASecondClickDoesNothing) {
    options::COptions dialog(&port, kSensorMode);
    const int result = RunActing(dialog, [&](qt::DialogWindow& window) {
        auto* apply = WidgetOf<QPushButton>(window, kApply);
        auto* cancel = WidgetOf<QPushButton>(window, ui::kIdCancel);
        ASSERT_TRUE(apply && cancel);
        TypeAndApply(window);
        // The click has returned while the worker stands in its first request.
        ASSERT_TRUE(held.WaitUntilHeld());
        EXPECT_TRUE(ServeUntil([&] { return !apply->isEnabled() && !cancel->isEnabled(); }));
        QTest::mouseClick(apply, Qt::LeftButton);
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_FALSE(dialog.Ended());
        held.Release();
        EXPECT_TRUE(ServeUntil([&] { return apply->isEnabled() && cancel->isEnabled(); }));
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    EXPECT_EQ(result, ui::kIdCancel);
    EXPECT_EQ(Writes(), kWrite);
}

TEST_F(SensorOptionsInQt, EscWhileTheUnitIsBusyClosesOnceTheWriteIsWhole) {
    options::COptions dialog(&port, kSensorMode);
    const int result = RunActing(dialog, [&](qt::DialogWindow& window) {
        TypeAndApply(window);
        ASSERT_TRUE(held.WaitUntilHeld());
        // The window keeps serving its timers while Esc waits for the worker.
        QTimer::singleShot(50, [&] { held.Release(); });
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(dialog.Ended());
        EXPECT_EQ(Writes(), kWrite);
    });
    EXPECT_EQ(result, ui::kIdCancel);
    EXPECT_EQ(Writes(), kWrite);
}

}  // namespace
}  // namespace kalvio::test
