#include "NativeRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "NativeUser.h"
#include "ui/ScriptedBackend.h"
#include "ui/win32/Win32Backend.h"
#include "resources/Resources.h"

namespace kalvio::test {
namespace {

HWND OpenedWindow(const win32ui::Win32Backend& backend) {
    HWND window = nullptr;
    WaitFor([&] {
        window = static_cast<HWND>(backend.TopWindow());
        return window && IsWindowVisible(window);
    });
    return window;
}

// Under Wine the X server places a window just shown and the window hears of it a moment
// later: the user acts once it has stood still for a while, as a hand at a mouse would,
// so a click aimed at a control lands on it.
void AwaitStillWindow(HWND window) {
    RECT last{};
    int still = 0;
    WaitFor([&] {
        RECT now;
        GetWindowRect(window, &now);
        if (EqualRect(&now, &last)) return ++still >= 10;
        last = now;
        still = 0;
        return false;
    });
}

// The windows show the program's own menus, bitmaps and icons.
class ProgramResources : public testing::Environment {
public:
    void SetUp() override { resources::InstallResources(); }
};
[[maybe_unused]] testing::Environment* const kProgramResources =
    testing::AddGlobalTestEnvironment(new ProgramResources);

}  // namespace

int RunNative(ui::Dialog& dialog, const std::function<void(HWND)>& user) {
    win32ui::Win32Backend& backend = static_cast<win32ui::Win32Backend&>(ui::CurrentBackend());
    std::atomic<bool> finished{false};
    std::thread acting([&] {
        HWND window = OpenedWindow(backend);
        EXPECT_NE(window, nullptr) << "the dialog's window did not appear";
        if (window) {
            AwaitStillWindow(window);
            user(window);
        }
        if (!WaitFor([&] { return finished.load(); })) {
            ADD_FAILURE() << "the window was still open after the user's steps";
            dialog.EndDialog(ui::ScriptedBackend::kForcedEnd);
        }
    });
    const int result = dialog.RunModal();
    finished.store(true);
    acting.join();
    return result;
}

}  // namespace kalvio::test
