// The keyboard in the native windows, as in the Qt ones (tests/realwindow): Tab walks
// every dialog in the order of its controls, a field the focus comes to or the program
// refills shows its text selected, the focus comes back to a button greyed for a run,
// and a dialog that grows stays on its monitor's work area.
#include <gtest/gtest.h>

#include <memory>

#include "KeyboardCases.h"
#include "NativeRun.h"
#include "NativeUser.h"
#include "platform/win32ui/Win32Backend.h"
#include "resources/Resources.h"
#include "service/StartCalbADC.h"

namespace kalvio::test {
namespace {

namespace adc = ids::adc_wizard;
using keyboard::GreyingDialog;

// The dialog's control the keyboard focus is in (or in a part of), or kStaticId.
int FocusedControl(HWND dialog) {
    HWND window = NativeUser(dialog).Focused();
    while (window && GetParent(window) != dialog) window = GetParent(window);
    return window ? GetDlgCtrlID(window) : ui::kStaticId;
}

bool ShowsSelected(HWND field) {
    DWORD start = 0, end = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start == 0 && end == static_cast<DWORD>(GetWindowTextLengthW(field));
}

// Tab pressed where the focus is; returns once the focus has moved, or after a bound.
void PressTab(const NativeUser& user) {
    const HWND before = user.Focused();
    user.Press(VK_TAB);
    WaitFor([&] { return user.Focused() != before; }, std::chrono::seconds(2));
}

TEST(NativeKeyboard, TabWalksEveryDialogInTheOrderOfItsControlsAndSelectsEachField) {
    win32ui::Win32Backend backend;
    for (const keyboard::WalkCase& c : keyboard::WalkCases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<ui::Dialog> dialog = c.make();
        RunNative(*dialog, [&](HWND window) {
            const NativeUser user(window);
            keyboard::FillFields(*dialog);
            const std::vector<int> stops = keyboard::TabStops(*dialog);
            for (int id : stops) {
                if (keyboard::IsTypingField(*dialog, id)) {
                    EXPECT_TRUE(WaitFor([&] { return GetWindowTextLengthW(user.Control(id)) > 0; }));
                }
            }
            if (stops.size() >= 2) {
                SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(user.Control(stops.front())), TRUE);
                std::vector<int> walk{FocusedControl(window)};
                const std::vector<int> wanted = keyboard::Round(stops);
                // A radio group's buttons may each take a press: enough presses for every control.
                for (std::size_t press = 0; press < dialog->ControlCount() + 1; ++press) {
                    PressTab(user);
                    const int at = FocusedControl(window);
                    walk.push_back(at);
                    if (keyboard::IsTypingField(*dialog, at)) {
                        EXPECT_TRUE(ShowsSelected(user.Control(at)))
                            << "field " << at << " reached with its text unselected";
                    }
                    if (keyboard::AsStops(*dialog, walk).size() >= wanted.size()) break;
                }
                EXPECT_EQ(keyboard::AsStops(*dialog, walk), wanted);
            }
            dialog->EndDialog(ui::kIdCancel);
        });
    }
}

// The ADC calibration's first point: the count taken with Enter, the wizard puts "0"
// into the field the user is still in, and what the user types next replaces it.
TEST(NativeKeyboard, AFieldTheProgramRefillsUnderTheCaretIsReplacedByTyping) {
    win32ui::Win32Backend backend;
    service::CStartCalbADC wizard;
    RunNative(wizard, [&](HWND window) {
        const NativeUser user(window);
        user.Click(adc::kAnswerField);
        user.Clear();
        user.Type("2");
        const std::string countQuestion = wizard.Text(adc::kQuestion);
        user.Press(VK_RETURN);
        ASSERT_TRUE(WaitFor([&] { return wizard.Text(adc::kQuestion) != countQuestion; }));
        ASSERT_TRUE(WaitFor([&] { return GetWindowTextLengthW(user.Control(adc::kAnswerField)) == 1; }));
        EXPECT_TRUE(user.HasFocus(adc::kAnswerField));
        user.Type("5");
        EXPECT_EQ(wizard.Text(adc::kAnswerField), "5");
        wizard.EndDialog(ui::kIdCancel);
    });
}

TEST(NativeKeyboard, TheFocusComesBackToAButtonGreyedForARunUnlessTheUserMovedIt) {
    struct Case {
        const char* name;
        bool userMovesFocus;
        int focusAfter;
    };
    win32ui::Win32Backend backend;
    for (const Case& c : {Case{"left alone", false, GreyingDialog::kRunButton},
                          Case{"moved to the field", true, GreyingDialog::kField}}) {
        SCOPED_TRACE(c.name);
        GreyingDialog dialog;
        RunNative(dialog, [&](HWND window) {
            const NativeUser user(window);
            user.Click(GreyingDialog::kRunButton);
            ASSERT_TRUE(
                WaitFor([&] { return dialog.Greyed() && !IsWindowEnabled(user.Control(GreyingDialog::kRunButton)); }));
            if (c.userMovesFocus) user.Click(GreyingDialog::kField);
            dialog.Finish();
            ASSERT_TRUE(
                WaitFor([&] { return dialog.RunDone() && IsWindowEnabled(user.Control(GreyingDialog::kRunButton)); }));
            EXPECT_TRUE(WaitFor([&] { return FocusedControl(window) == c.focusAfter; }, std::chrono::seconds(1)))
                << "the focus is on " << FocusedControl(window);
            dialog.EndDialog(ui::kIdCancel);
        });
    }
}

TEST(NativeKeyboard, ADialogThatGrowsPastTheWorkAreaMovesBackOntoIt) {
    win32ui::Win32Backend backend;
    ui::Dialog dialog(resources::DialogTemplateById(adc::kTemplate));
    RunNative(dialog, [&](HWND window) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        EXPECT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor));
        const RECT work = monitor.rcWork;
        const LONG workHeight = work.bottom - work.top;
        const auto frame = [window] {
            RECT r;
            GetWindowRect(window, &r);
            return r;
        };
        // Low on the work area, then grown by more than the room left below it. Asked
        // again until it lands: the window's own report of where it opened may come
        // after the first request and overwrite it.
        EXPECT_TRUE(WaitFor([&] {
            if (frame().top > work.top + workHeight / 2) return true;
            dialog.MoveWindow({work.left + 20, work.bottom - 60});
            return false;
        })) << "the window stayed at "
            << frame().top << " of " << work.top << ".." << work.bottom;
        const LONG left = frame().left;
        const ui::Rect client = dialog.ClientRect();
        dialog.ResizeClient(client.Width(), client.Height() + workHeight * 2 / 3);
        EXPECT_TRUE(WaitFor([&] { return frame().bottom - frame().top > workHeight * 2 / 3; })) << "it did not grow";
        // Under Wine the X server reports the grown frame before the move that follows it.
        WaitFor([&] { return frame().top >= work.top && frame().bottom <= work.bottom; });
        const RECT shown = frame();
        EXPECT_GE(shown.top, work.top);
        EXPECT_LE(shown.bottom, work.bottom) << "the window is off the work area: " << shown.top << ".." << shown.bottom
                                             << " of " << work.top << ".." << work.bottom;
        EXPECT_EQ(shown.left, left) << "moved sideways";
        dialog.EndDialog(ui::kIdCancel);
    });
}

}  // namespace
}  // namespace kalvio::test
