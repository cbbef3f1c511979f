#pragma once
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>

namespace kalvio::test {

// What a user does to a native dialog running on another thread, through the messages
// Windows itself would deliver. Clicks and typing return once the dialog's thread has
// handled them.
class NativeUser {
public:
    explicit NativeUser(HWND dialog) : dialog_(dialog) {}

    HWND Control(int id) const { return GetDlgItem(dialog_, id); }
    // Whether the keyboard focus is in control `id` (or in its edit, for a combo box).
    bool HasFocus(int id) const { return Focused() == Control(id) || IsChild(Control(id), Focused()); }
    // A left click at the centre of the control, on whichever window is there.
    void Click(int id) const;
    // The same click through the dialog thread's queue, returning at once: for a click
    // whose handler runs a dialog of its own.
    void ClickLater(int id) const;
    // The caption's close box.
    void CloseBox() const { PostMessageW(dialog_, WM_SYSCOMMAND, SC_CLOSE, 0); }
    // Characters typed into whatever has the dialog thread's focus.
    void Type(const std::string& text) const;
    // What the focused field shows, cleared as from the keyboard: End, then Backspace
    // over each character.
    void Clear() const;
    // An entry of drop-down list `id` picked with the mouse: a click opens the list, a
    // click on the entry picks it. False when there is no such entry in sight, or the
    // choice did not take.
    bool Pick(int id, const std::string& entry) const;
    // A key pressed where the dialog's focus is, through the thread's queue as the
    // keyboard's keys come; returns at once.
    void Press(WPARAM key) const;
    HWND Focused() const;

private:
    std::pair<HWND, LPARAM> Under(int id) const;
    HWND dialog_;
};

// Polls `done` until it holds or `bound` runs out.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound = std::chrono::seconds(10));

}  // namespace kalvio::test
