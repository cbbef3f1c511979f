#include "NativeUser.h"

#include <thread>

namespace kalvio::test {

namespace {
LPARAM Centre(HWND control) {
    RECT area;
    GetClientRect(control, &area);
    return MAKELPARAM((area.right - area.left) / 2, (area.bottom - area.top) / 2);
}
}  // namespace

void NativeUser::Click(int id) const {
    HWND control = Control(id);
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, Centre(control));
    SendMessageW(control, WM_LBUTTONUP, 0, Centre(control));
}

void NativeUser::ClickLater(int id) const {
    HWND control = Control(id);
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, Centre(control));
    PostMessageW(control, WM_LBUTTONUP, 0, Centre(control));
}

HWND NativeUser::Focused() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog_, nullptr), &info);
    return info.hwndFocus;
}

void NativeUser::Type(const std::string& text) const {
    for (char c : text) SendMessageW(Focused(), WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
}

void NativeUser::Press(WPARAM key) const {
    HWND target = Focused() ? Focused() : dialog_;
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace kalvio::test
