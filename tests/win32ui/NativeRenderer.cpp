// The renderer suite's user in native windows: clicks and keys through the messages
// Windows itself delivers, and input "by hand" through the mouse and the keyboard, which
// wait in the thread's input queue as a hand's do.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "NativeRun.h"
#include "NativeUser.h"
#include "User.h"
#include "platform/win32/Wide.h"
#include "ui/win32/Win32Backend.h"

namespace kalvio::test::renderer {
namespace {

// Lets tests written against the abstract User and Renderer drive a dialog in a real Win32 window.
// MakeRenderer hands out a NativeRenderer, whose Run wraps the opened window in a NativeWindowUser
// and passes it to the test's steps on the acting thread RunNative starts. That user forwards
// input to NativeUser and reads results from the controls themselves, not from the dialog's model.
// A Key without a case here maps to 0, which is no virtual key.
WORD VirtualKey(Key key) {
    switch (key) {
        case Key::Tab: return VK_TAB;
        case Key::Return: return VK_RETURN;
        case Key::Escape: return VK_ESCAPE;
    }
    return 0;
}

ui::Rect AsRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

class NativeWindowUser final : public User {
public:
    explicit NativeWindowUser(HWND window) : window_(window), user_(window) {}

    void Click(int id) override { user_.Click(id); }
    void Type(const std::string& text) override { user_.Type(text); }
    void Clear() override { user_.Clear(); }
    void Press(Key key) override { user_.Press(VirtualKey(key)); }
    void PressRepeat(Key key) override {
        constexpr LPARAM kRepeat = LPARAM{1} | (LPARAM{1} << 30);  // bit 30: the key was down already
        PostMessageW(user_.Focused(), WM_KEYDOWN, VirtualKey(key), kRepeat);
    }
    void CloseBox() override { user_.CloseBox(); }
    void PutFocus(int id) override {
        // With TRUE the first parameter is the control itself, not a direction. The dialog moves
        // the focus on its own thread and keeps its default button in step, which a bare SetFocus
        // would not do.
        SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(user_.Control(id)), TRUE);
    }

    void ChooseMenuItem(int command) override { user_.ChooseMenuItem(command); }
    void CloseMenus() override { user_.CloseMenus(); }

    void ClickByHand(int id) override { user_.ClickByMouse(id); }
    void PressByHand(Key key) override { user_.PressByKeyboard(VirtualKey(key)); }
    void TypeByHand(const std::string& text) override {
        // VkKeyScanA puts the key in the low byte and the Shift state in the high one. Only the
        // key is pressed, so this suits characters typed without modifiers, such as digits.
        for (char c : text) user_.PressByKeyboard(LOBYTE(VkKeyScanA(c)));
    }

    void Settle() override {
        DWORD_PTR unused = 0;
        // Returns once the window's thread answers, or after five seconds without reporting a
        // failure.
        SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &unused);
    }

    int Focused() override {
        // The focus may be in an inner part of a control, so climb to the dialog's direct child,
        // whose id the tests know. Focus on the dialog itself or nowhere ends in null and gives
        // kStaticId.
        HWND window = user_.Focused();
        while (window && GetParent(window) != window_) window = GetParent(window);
        return window ? GetDlgCtrlID(window) : ui::kStaticId;
    }
    std::string Shows(int id) override {
        const HWND field = user_.Control(id);
        // One place more for the terminating null; the resize to the copied length then drops it.
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
        return platform::win32::Utf8(text);
    }
    bool ShowsSelected(int id) override {
        const HWND field = user_.Control(id);
        DWORD start = 0, end = 0;
        SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // An empty field counts as selected, since both ends are 0.
        return start == 0 && end == static_cast<DWORD>(GetWindowTextLengthW(field));
    }
    bool Enabled(int id) override { return IsWindowEnabled(user_.Control(id)); }
    std::pair<int, int> RowsInView(int id) override {
        const HWND list = user_.Control(id);
        const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        if (count == 0) return {-1, -1};
        const int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
        const int perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
        // The last row is inclusive and capped by the count: top 5, 10 per page and 12 rows give
        // {5, 11}.
        return {top, std::min(top + perPage, count) - 1};
    }
    // A list view takes no SB_TOP; scrolled up by far more than it holds, it stops at its top.
    void ScrollListToTop(int id) override { SendMessageW(user_.Control(id), LVM_SCROLL, 0, -(1 << 24)); }
    bool MenuItemGreyed(int command) override {
        return (GetMenuState(GetMenu(window_), static_cast<UINT>(command), MF_BYCOMMAND) & MF_GRAYED) != 0;
    }
    ui::Rect Frame() override {
        RECT r;
        GetWindowRect(window_, &r);
        return AsRect(r);
    }
    ui::Rect WorkArea() override {
        MONITORINFO monitor{};
        // GetMonitorInfoW fails unless the size is set first.
        monitor.cbSize = sizeof monitor;
        EXPECT_TRUE(GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor));
        return AsRect(monitor.rcWork);
    }

private:
    HWND window_;
    NativeUser user_;
};

class NativeRenderer final : public Renderer {
public:
    int Run(ui::Dialog& dialog, const std::function<void(User&)>& steps) override {
        return RunNative(dialog, [&](HWND window) {
            // the keyboard's keys go to the window in front
            EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == window; })) << "the dialog is not in front";
            NativeWindowUser user(window);
            steps(user);
        });
    }

private:
    // RunNative casts the current backend to Win32Backend, so this one must be in place before Run
    // and outlast it.
    win32ui::Win32Backend backend_;
};

}  // namespace

std::unique_ptr<Renderer> MakeRenderer() { return std::make_unique<NativeRenderer>(); }

}  // namespace kalvio::test::renderer
