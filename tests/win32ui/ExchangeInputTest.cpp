// Input given while an exchange a button started is running, through the mouse and the
// keyboard into native windows: the window takes it at once (a field takes typing), the
// dialog's commands are refused at once, and nothing is kept and run after the exchange.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "NativeRun.h"
#include "NativeUser.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Worker.h"
#include "platform/win32ui/Win32Backend.h"
#include "resources/Resources.h"
#include "resources/ids/ConnectionIds.h"

namespace kalvio::test {
namespace {

namespace cn = ids::connection;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

// "Применить" runs one exchange off the window thread and waits for it, as the service
// dialogs do; it lasts until the test lets it end. Every command is kept.
class ExchangeDialog : public ui::Dialog {
public:
    ExchangeDialog() : Dialog(resources::DialogTemplateById(cn::kTemplate)) {}
    std::atomic<bool> release{false};
    std::atomic<bool> running{false};
    std::vector<int> commands;    // window thread
    std::atomic<int> handled{0};  // how many commands, read by the user's thread

protected:
    void OnCommand(int id) override {
        Note(id);
        if (id != cn::kApply) return;
        ui::RunOffWindow(traffic_, [this] {
            running = true;
            while (!release) std::this_thread::sleep_for(1ms);
            running = false;
        });
    }
    void OnOK() override { Note(ui::kIdOk); }
    void OnCancel() override { Note(ui::kIdCancel); }

private:
    void Note(int command) {
        commands.push_back(command);
        ++handled;
    }
    ui::Worker traffic_;
};

TEST(NativeExchange, InputMidExchangeIsTakenAtOnceAndItsCommandsRefused) {
    win32ui::Win32Backend backend;
    ExchangeDialog dialog;
    bool typedMidExchange = false;
    RunNative(dialog, [&](HWND window) {
        const NativeUser user(window);
        // The mouse comes to the window first, as a hand does, before the exchange.
        user.ClickByMouse(cn::kUnitField);
        ASSERT_TRUE(WaitFor([&] { return user.HasFocus(cn::kUnitField); })) << "the first click was not taken";
        user.Press(VK_RETURN);  // the default button starts the exchange
        ASSERT_TRUE(WaitFor([&] { return dialog.running.load(); })) << "the exchange did not start";
        // the keyboard's keys go to the window in front
        EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == window; })) << "the dialog is not in front";
        // Each step waits for the window to take the last: taken at once, it is over in
        // moments; kept back, it would not come before the exchange is over.
        user.ClickByMouse(cn::kApply);
        EXPECT_TRUE(WaitFor([&] { return user.HasFocus(cn::kApply); }, 5s)) << "the click was not taken";
        user.PressByKeyboard(VK_ESCAPE);
        user.PressByKeyboard(VK_RETURN);
        user.ClickByMouse(cn::kUnitField);
        EXPECT_TRUE(WaitFor([&] { return user.HasFocus(cn::kUnitField); }, 5s)) << "the click was not taken";
        user.PressByKeyboard('7');
        typedMidExchange = WaitFor([&] { return GetWindowTextLengthW(user.Control(cn::kUnitField)) == 1; }, 5s);
        EXPECT_TRUE(dialog.running.load());
        dialog.release = true;
        EXPECT_TRUE(WaitFor([&] { return !dialog.running.load(); }));
        // anything kept back would come now, ahead of this posted key
        user.Press(VK_TAB);
        DWORD_PTR unused = 0;
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &unused);
        dialog.EndDialog(0);
    });
    EXPECT_TRUE(typedMidExchange) << "the window held the user's input during the exchange";
    EXPECT_THAT(dialog.commands, ElementsAre(cn::kApply));
    EXPECT_EQ(dialog.Text(cn::kUnitField), "7");
}

// A held key acts once: the keyboard's repeats (bit 30: the key was down already) reach
// no dialog, so a key that closed a box and is still down does not press a button.
TEST(NativeExchange, RepeatsOfAHeldKeyReachNoDialog) {
    win32ui::Win32Backend backend;
    ExchangeDialog dialog;
    dialog.release = true;
    RunNative(dialog, [&](HWND window) {
        const NativeUser user(window);
        user.Click(cn::kUnitField);
        constexpr LPARAM kRepeat = LPARAM{1} | (LPARAM{1} << 30);
        PostMessageW(user.Focused(), WM_KEYDOWN, VK_RETURN, kRepeat);
        PostMessageW(user.Focused(), WM_KEYDOWN, VK_ESCAPE, kRepeat);
        DWORD_PTR unused = 0;
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &unused);
        user.Press(VK_ESCAPE);
        EXPECT_TRUE(WaitFor([&] { return dialog.handled > 0; }));
        dialog.EndDialog(0);
    });
    EXPECT_THAT(dialog.commands, ElementsAre(ui::kIdCancel));
}

}  // namespace
}  // namespace kalvio::test
