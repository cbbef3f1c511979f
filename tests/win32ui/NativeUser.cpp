#include "NativeUser.h"

#include <algorithm>
#include <vector>

#include "platform/win32/Wide.h"

namespace kalvio::test {

namespace {
LPARAM Centre(const RECT& area) { return MAKELPARAM((area.left + area.right) / 2, (area.top + area.bottom) / 2); }

// The keyboard positions that lead to `command` in `menu`: one per level, counting the
// items arrows stop at (not separators).
bool PathTo(HMENU menu, UINT command, std::vector<int>& path) {
    int position = 0;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) continue;
        path.push_back(position++);
        if (HMENU popup = GetSubMenu(menu, i)) {
            if (PathTo(popup, command, path)) return true;
        } else if (GetMenuItemID(menu, i) == command) {
            return true;
        }
        path.pop_back();
    }
    return false;
}

// The same path in the template a menu bar was made from: separators are items with
// neither a text nor items of their own.
bool PathTo(const std::vector<ui::MenuItem>& items, int command, std::vector<int>& path) {
    int position = 0;
    for (const ui::MenuItem& item : items) {
        if (item.text.empty() && item.items.empty()) continue;
        path.push_back(position++);
        if (item.items.empty() ? item.command == command : PathTo(item.items, command, path)) return true;
        path.pop_back();
    }
    return false;
}

// Keys pressed and released on the keyboard, in order, through the system's input:
// they go to the foreground window, as a user's do.
void PressKeys(std::initializer_list<std::pair<WORD, int>> keys) {
    std::vector<INPUT> inputs;
    for (auto [key, times] : keys)
        for (int i = 0; i < times; ++i)
            for (DWORD flags : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
                INPUT input{};
                input.type = INPUT_KEYBOARD;
                input.ki.wVk = key;
                input.ki.dwFlags = flags;
                inputs.push_back(input);
            }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Left clicks at a point of the screen through the system's input. The pointer is moved
// there and seen there first, and every button event carries the point too: a pointer
// event still queued from before would otherwise move the clicks elsewhere.
void ClickAtScreen(POINT at, int clicks) {
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    move.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &move, sizeof(INPUT));
    WaitFor(
        [&] {
            POINT now{};
            return GetCursorPos(&now) && now.x == at.x && now.y == at.y;
        },
        std::chrono::seconds(2));
    std::vector<INPUT> inputs;
    for (int i = 0; i < clicks; ++i)
        for (DWORD flags : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
            INPUT button = move;
            button.mi.dwFlags |= flags;
            inputs.push_back(button);
        }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Menu mode starts when the window's thread gets to the request; it may be over already.
void SettleMenu(const NativeUser& user) {
    WaitFor([&] { return user.InMenu(); }, std::chrono::milliseconds(500));
    WaitFor([&] { return !user.InMenu(); }, std::chrono::milliseconds(500));
}

}  // namespace

void NativeUser::ChooseMenuItem(int command) const {
    std::vector<int> path;
    if (menu_ ? !PathTo(menu_->popups, command, path) : !PathTo(GetMenu(dialog_), static_cast<UINT>(command), path))
        return;
    PressKeys({{VK_F10, 1}, {VK_RIGHT, path[0]}, {VK_DOWN, 1}});  // F10: the bar's first item
    for (std::size_t level = 1; level < path.size(); ++level) {
        PressKeys({{VK_DOWN, path[level]}});
        if (level + 1 < path.size()) PressKeys({{VK_RIGHT, 1}});
    }
    PressKeys({{VK_RETURN, 1}});
    SettleMenu(*this);
}

void NativeUser::ChooseLastSystemMenuItem() const {
    // Alt+Space opens the window menu at its first item.
    INPUT alt{};
    alt.type = INPUT_KEYBOARD;
    alt.ki.wVk = VK_MENU;
    SendInput(1, &alt, sizeof alt);
    PressKeys({{VK_SPACE, 1}});
    alt.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &alt, sizeof alt);
    PressKeys({{VK_UP, 1}, {VK_RETURN, 1}});
    SettleMenu(*this);
}

void NativeUser::CloseMenus() const {
    for (int i = 0; i < 4 && InMenu(); ++i) {
        PressKeys({{VK_ESCAPE, 1}});
        WaitFor([&] { return !InMenu(); }, std::chrono::milliseconds(300));
    }
}

bool NativeUser::InMenu() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog_, nullptr), &info);
    return (info.flags & GUI_INMENUMODE) != 0;
}

void NativeUser::DoubleClickAt(int x, int y) const {
    POINT at{x, y};
    ClientToScreen(dialog_, &at);
    ClickAtScreen(at, 2);
}

void NativeUser::ClickByMouse(int id) const {
    RECT area;
    GetWindowRect(Control(id), &area);
    ClickAtScreen({(area.left + area.right) / 2, (area.top + area.bottom) / 2}, 1);
}

void NativeUser::PressByKeyboard(WORD key) const { PressKeys({{key, 1}}); }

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

bool NativeUser::TypeAddress(int id, const std::string& address) const {
    std::vector<std::pair<LONG, HWND>> fields;
    for (HWND field = GetWindow(Control(id), GW_CHILD); field; field = GetWindow(field, GW_HWNDNEXT)) {
        RECT area;
        GetWindowRect(field, &area);
        fields.emplace_back(area.left, field);
    }
    std::sort(fields.begin(), fields.end());
    std::size_t start = 0;
    for (const auto& [left, field] : fields) {
        const std::size_t end = std::min(address.find('.', start), address.size());
        SendMessageW(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(field, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        if (Focused() != field) return false;
        Clear();
        Type(address.substr(std::min(start, end), end - std::min(start, end)));
        start = end + 1;
    }
    return !fields.empty();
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

}  // namespace kalvio::test
