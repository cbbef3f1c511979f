/*
 * Finds and reads windows of another process through handles and messages. Waiting for a window
 * repeats an enumeration of the top-level windows until a caption matches or time runs out; the
 * handle found is what the other functions take. Captions and control texts are wide strings
 * towards Windows and UTF-8 towards the callers.
 */
#include "ProgramWindows.h"

#include <string>
#include <thread>

#include "platform/win32/Wide.h"

namespace kalvio::test {

namespace {

struct Search {
    std::wstring caption;
    HWND found = nullptr;
};

// Returning TRUE goes on to the next window and FALSE ends the enumeration, so the first visible
// match is kept. The whole caption must match.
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

// The context is the caller's string, which grows by one entry per visible window; the enumeration
// is never cut short.
BOOL CALLBACK AddCaption(HWND window, LPARAM context) {
    if (!IsWindowVisible(window)) return TRUE;
    wchar_t text[256] = {};
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    RECT area{};
    GetWindowRect(window, &area);
    *reinterpret_cast<std::string*>(context) += " \"" + platform::win32::Utf8(text) + "\" at " +
                                                std::to_string(area.left) + "," + std::to_string(area.top) + ";";
    return TRUE;
}

}  // namespace

std::string ScreenSeen() {
    std::string seen = "windows:";
    EnumWindows(AddCaption, reinterpret_cast<LPARAM>(&seen));
    POINT pointer{};
    GetCursorPos(&pointer);
    return seen + " pointer at " + std::to_string(pointer.x) + "," + std::to_string(pointer.y);
}

HWND WaitForWindow(const std::string& caption, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    Search search{platform::win32::Wide(caption)};
    for (;;) {
        EnumWindows(MatchCaption, reinterpret_cast<LPARAM>(&search));
        // Checked after the search, so a bound of 0 ms still looks once.
        if (search.found != nullptr || std::chrono::steady_clock::now() >= deadline) return search.found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool Checked(HWND window, int id) { return SendMessageW(GetDlgItem(window, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void EndOwner(HWND window) {
    DWORD owner = 0;
    // Null is accepted, so the result of a search that found nothing can be passed straight in.
    if (window == nullptr || GetWindowThreadProcessId(window, &owner) == 0) return;
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, owner)) {
        TerminateProcess(process, 1);
        CloseHandle(process);
    }
}

POINT CentreInDialog(HWND window, int id) {
    RECT area{};
    GetWindowRect(GetDlgItem(window, id), &area);
    POINT centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    // GetWindowRect gave screen coordinates, so the middle point is still to be converted.
    ScreenToClient(window, &centre);
    return centre;
}

// A destroyed window's handle is caught by the first test, a hidden window by the second.
bool WindowGone(HWND window) { return !IsWindow(window) || !IsWindowVisible(window); }

std::string ControlText(HWND window, int id) {
    // WM_GETTEXT, not GetWindowText: only the message reaches another process's controls.
    wchar_t text[512] = {};
    SendMessageW(GetDlgItem(window, id), WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
    return platform::win32::Utf8(text);
}

}  // namespace kalvio::test
