#include "ProgramWindows.h"

#include <thread>

#include "platform/win32/Wide.h"

namespace kalvio::test {

namespace {

struct Search {
    std::wstring caption;
    HWND found = nullptr;
};

BOOL CALLBACK MatchCaption(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    if (!IsWindowVisible(window)) return TRUE;
    // The caption is the window's own data, readable across processes.
    wchar_t text[256] = {};
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    if (search->caption != text) return TRUE;
    search->found = window;
    return FALSE;
}

POINT CentreInDialog(HWND window, int id) {
    RECT area{};
    GetWindowRect(GetDlgItem(window, id), &area);
    POINT centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    ScreenToClient(window, &centre);
    return centre;
}

// Whether `menu` or a popup below it holds `command`, enabled.
bool HoldsEnabled(HMENU menu, int command) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU popup = GetSubMenu(menu, i)) {
            if (HoldsEnabled(popup, command)) return true;
        } else if (static_cast<int>(GetMenuItemID(menu, i)) == command) {
            return (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) == 0;
        }
    }
    return false;
}

}  // namespace

HWND WaitForWindow(const std::string& caption, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    Search search{platform::win32::Wide(caption)};
    for (;;) {
        EnumWindows(MatchCaption, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr || std::chrono::steady_clock::now() >= deadline) return search.found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool Checked(HWND window, int id) { return SendMessageW(GetDlgItem(window, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void EndOwner(HWND window) {
    DWORD owner = 0;
    if (window == nullptr || GetWindowThreadProcessId(window, &owner) == 0) return;
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, owner)) {
        TerminateProcess(process, 1);
        CloseHandle(process);
    }
}

bool WindowGone(HWND window) { return !IsWindow(window) || !IsWindowVisible(window); }

std::string ControlText(HWND window, int id) {
    // WM_GETTEXT, not GetWindowText: only the message reaches another process's controls.
    wchar_t text[512] = {};
    SendMessageW(GetDlgItem(window, id), WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
    return platform::win32::Utf8(text);
}

void ClickControl(HWND window, int id) {
    HWND control = GetDlgItem(window, id);
    RECT area{};
    GetClientRect(control, &area);
    const LPARAM centre = MAKELPARAM((area.right - area.left) / 2, (area.bottom - area.top) / 2);
    // Both posted, in the order the mouse gives them: a sent message would overtake the
    // posted ones, and the click may open a dialog of its own, which holds a sent one.
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    PostMessageW(control, WM_LBUTTONUP, 0, centre);
}

void DoubleClickOver(HWND window, int id) {
    const POINT at = CentreInDialog(window, id);
    const LPARAM where = MAKELPARAM(at.x, at.y);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageW(window, WM_LBUTTONUP, 0, where);
    PostMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
    PostMessageW(window, WM_LBUTTONUP, 0, where);
}

bool PickMenuCommand(HWND window, int command) {
    HMENU bar = GetMenu(window);
    if (bar == nullptr || !HoldsEnabled(bar, command)) return false;
    // What the menu sends its window when the user releases the mouse over the item.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return true;
}

}  // namespace kalvio::test
