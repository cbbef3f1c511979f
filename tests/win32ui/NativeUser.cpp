#include "NativeUser.h"

#include <thread>

#include "platform/win32/Wide.h"

namespace kalvio::test {

namespace {
LPARAM Centre(const RECT& area) { return MAKELPARAM((area.left + area.right) / 2, (area.top + area.bottom) / 2); }

}  // namespace

// The window a click at the control's centre lands on: the control, or its child there
// (an editable combo box's edit), with the point in that window's client coordinates.
std::pair<HWND, LPARAM> NativeUser::Under(int id) const {
    HWND control = Control(id);
    RECT area;
    GetClientRect(control, &area);
    POINT at{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    HWND target = ChildWindowFromPointEx(control, at, CWP_SKIPINVISIBLE);
    if (!target) target = control;
    MapWindowPoints(control, target, &at, 1);
    return {target, MAKELPARAM(at.x, at.y)};
}

void NativeUser::Click(int id) const {
    const auto [target, at] = Under(id);
    SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(target, WM_LBUTTONUP, 0, at);
}

void NativeUser::ClickLater(int id) const {
    const auto [target, at] = Under(id);
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(target, WM_LBUTTONUP, 0, at);
}

HWND NativeUser::Focused() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog_, nullptr), &info);
    return info.hwndFocus;
}

void NativeUser::Type(const std::string& text) const {
    for (wchar_t c : platform::win32::Wide(text)) SendMessageW(Focused(), WM_CHAR, static_cast<WPARAM>(c), 1);
}

void NativeUser::Clear() const {
    HWND field = Focused();
    SendMessageW(field, WM_KEYDOWN, VK_END, 1);
    SendMessageW(field, WM_KEYUP, VK_END, static_cast<LPARAM>(0xC0000001));
    for (int shown = GetWindowTextLengthW(field); shown > 0; --shown) SendMessageW(field, WM_CHAR, VK_BACK, 1);
}

bool NativeUser::Pick(int id, const std::string& entry) const {
    HWND combo = Control(id);
    const std::wstring wanted = platform::win32::Wide(entry);
    const LRESULT row =
        SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(wanted.c_str()));
    if (row == CB_ERR) return false;
    Click(id);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (!WaitFor([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }) || !GetComboBoxInfo(combo, &info))
        return false;
    RECT item, shown;
    GetClientRect(info.hwndList, &shown);
    if (SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)) ==
            LB_ERR ||
        item.top < shown.top || item.bottom > shown.bottom)
        return false;
    SendMessageW(info.hwndList, WM_MOUSEMOVE, 0, Centre(item));
    SendMessageW(info.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, Centre(item));
    SendMessageW(info.hwndList, WM_LBUTTONUP, 0, Centre(item));
    return WaitFor([&] {
        return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) == 0 && SendMessageW(combo, CB_GETCURSEL, 0, 0) == row;
    });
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
