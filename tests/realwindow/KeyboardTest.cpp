// The keyboard in the real Qt windows, as in the native ones (tests/win32ui): Tab walks
// every dialog in the order of its controls, a field the focus comes to or the program
// refills shows its text selected, the focus comes back to a button greyed for a run,
// and a dialog that grows stays on its screen's work area.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "KeyboardCases.h"
#include "QtDriver.h"
#include "QtUser.h"
#include "resources/Resources.h"
#include "service/StartCalbADC.h"

namespace kalvio::test {
namespace {

namespace adc = ids::adc_wizard;
using keyboard::GreyingDialog;

class QtKeyboard : public ::testing::Test {
protected:
    QtKeyboard() { resources::InstallResources(); }

    // Runs `dialog` in its window, activated, while `user` acts in it.
    static void Run(ui::Dialog& dialog, qt::QtBackend& backend, const std::function<void(qt::DialogWindow&)>& user) {
        WhenOpen(backend, [&dialog, user](qt::DialogWindow& window) {
            window.activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 2000));
            Settle();
            user(window);
            if (!dialog.Ended()) dialog.EndDialog(ui::kIdCancel);
        });
        dialog.RunModal();
    }

    // The control the keyboard focus is in, or kStaticId.
    static int FocusedControl(qt::DialogWindow& window) {
        QWidget* focus = QApplication::focusWidget();
        for (std::size_t i = 0; focus && i < window.Model().ControlCount(); ++i) {
            const int id = window.Model().ControlAt(i).id;
            QWidget* widget = window.ControlWidget(id);
            if (widget && (widget == focus || widget->isAncestorOf(focus))) return id;
        }
        return ui::kStaticId;
    }

    qt::QtBackend backend;
};

TEST_F(QtKeyboard, TabWalksEveryDialogInTheOrderOfItsControlsAndSelectsEachField) {
    for (const keyboard::WalkCase& c : keyboard::WalkCases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<ui::Dialog> dialog = c.make();
        Run(*dialog, backend, [&](qt::DialogWindow& window) {
            keyboard::FillFields(window.Model());
            window.Sync();
            const std::vector<int> stops = keyboard::TabStops(window.Model());
            if (stops.size() < 2) return;
            window.ControlWidget(stops.front())->setFocus(Qt::OtherFocusReason);
            std::vector<int> walk{FocusedControl(window)};
            const std::vector<int> wanted = keyboard::Round(stops);
            // A radio group's buttons may each take a press: enough presses for every control.
            for (std::size_t press = 0; press < window.Model().ControlCount() + 1; ++press) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                const int at = FocusedControl(window);
                walk.push_back(at);
                if (keyboard::IsTypingField(window.Model(), at)) {
                    auto* line = qobject_cast<QLineEdit*>(window.ControlWidget(at));
                    ASSERT_NE(line, nullptr);
                    EXPECT_EQ(line->selectedText(), line->text())
                        << "field " << at << " reached with its text unselected";
                }
                if (keyboard::AsStops(window.Model(), walk).size() >= wanted.size()) break;
            }
            EXPECT_EQ(keyboard::AsStops(window.Model(), walk), wanted);
        });
    }
}

// The ADC calibration's first point: the count taken with Enter, the wizard puts "0"
// into the field the user is still in, and what the user types next replaces it.
TEST_F(QtKeyboard, AFieldTheProgramRefillsUnderTheCaretIsReplacedByTyping) {
    service::CStartCalbADC wizard;
    Run(wizard, backend, [&](qt::DialogWindow& window) {
        ClickAndType(window.ControlWidget(adc::kAnswerField), "2");
        const std::string countQuestion = wizard.Text(adc::kQuestion);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.Text(adc::kQuestion) != countQuestion; }, 5000));
        Settle();
        QTest::keyClicks(QApplication::focusWidget(), "5");
        Settle();
        EXPECT_EQ(wizard.Text(adc::kAnswerField), "5");
    });
}

TEST_F(QtKeyboard, TheFocusComesBackToAButtonGreyedForARunUnlessTheUserMovedIt) {
    struct Case {
        const char* name;
        bool userMovesFocus;
        int focusAfter;
    };
    for (const Case& c : {Case{"left alone", false, GreyingDialog::kRunButton},
                          Case{"moved to the field", true, GreyingDialog::kField}}) {
        SCOPED_TRACE(c.name);
        GreyingDialog dialog;
        Run(dialog, backend, [&](qt::DialogWindow& window) {
            QTest::mouseClick(window.ControlWidget(GreyingDialog::kRunButton), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return dialog.Greyed() && !window.ControlWidget(GreyingDialog::kRunButton)->isEnabled(); },
                5000));
            if (c.userMovesFocus) QTest::mouseClick(window.ControlWidget(GreyingDialog::kField), Qt::LeftButton);
            dialog.Finish();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return dialog.RunDone() && window.ControlWidget(GreyingDialog::kRunButton)->isEnabled(); },
                5000));
            Settle();
            EXPECT_EQ(FocusedControl(window), c.focusAfter);
        });
    }
}

TEST_F(QtKeyboard, ADialogThatGrowsPastTheWorkAreaMovesBackOntoIt) {
    ui::Dialog dialog(resources::DialogTemplateById(ids::adc_wizard::kTemplate));
    Run(dialog, backend, [&](qt::DialogWindow& window) {
        const QRect work = window.screen()->availableGeometry();
        // Low on the work area, then grown by more than the room left below it. Asked
        // again until it lands: the window's own report of where it opened may come
        // after the first request and overwrite it.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                if (window.pos().y() > work.top() + work.height() / 2) return true;
                dialog.MoveWindow({work.left() + 20, work.bottom() - 60});
                return false;
            },
            2000))
            << "the window stayed at " << window.pos().y();
        const int left = window.frameGeometry().left();
        const ui::Rect client = dialog.ClientRect();
        dialog.ResizeClient(client.Width(), client.Height() + work.height() * 2 / 3);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.height() > work.height() * 2 / 3; }, 2000))
            << "it did not grow";
        Settle();
        EXPECT_TRUE(work.contains(window.frameGeometry())) << "the window is off the work area";
        EXPECT_EQ(window.frameGeometry().left(), left) << "moved sideways";
    });
}

}  // namespace
}  // namespace kalvio::test
