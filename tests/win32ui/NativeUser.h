#pragma once
#include <windows.h>

#include <string>
#include <utility>

#include "WaitFor.h"
#include "ui/Template.h"

namespace kalvio::test {

// What a user does to a native dialog running on another thread, through the messages
// Windows itself would deliver. Clicks and typing return once the dialog's thread has
// handled them.
class NativeUser {
public:
    explicit NativeUser(HWND dialog) : dialog_(dialog) {}
    // A dialog of another program, whose menu bar this process cannot read under Wine:
    // `menu` is the template the bar was made from, which gives the same positions.
    NativeUser(HWND dialog, const ui::MenuTemplate& menu) : dialog_(dialog), menu_(&menu) {}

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
    // An address typed into IP-address control `id` as a user types it: a click into each
    // of its four fields from the left, the field cleared, its number typed. False when a
    // click left the focus elsewhere.
    bool TypeAddress(int id, const std::string& address) const;
    // An entry of drop-down list `id` picked with the mouse: a click opens the list, a
    // click on the entry picks it. False when there is no such entry in sight, or the
    // choice did not take.
    bool Pick(int id, const std::string& entry) const;
    // A key pressed where the dialog's focus is, through the thread's queue as the
    // keyboard's keys come; returns at once.
    void Press(WPARAM key) const;
    HWND Focused() const;

    // Chooses the menu bar's item `command` with the keyboard (F10, arrows, Enter) as a
    // user does, then waits until the menu has closed or, on a greyed item, stayed open.
    void ChooseMenuItem(int command) const;
    // The window menu's (Alt+Space) last item, where a program's own commands go.
    void ChooseLastSystemMenuItem() const;
    // Escape until no menu is open.
    void CloseMenus() const;
    bool InMenu() const;
    // A double-click of the left mouse button at client coordinates, through the mouse:
    // Windows finds the window under it.
    void DoubleClickAt(int x, int y) const;
    // A left click at the centre of control `id` and a key pressed and released, through
    // the mouse and the keyboard: they wait in the thread's input queue as a hand's do.
    void ClickByMouse(int id) const;
    void PressByKeyboard(WORD key) const;

private:
    std::pair<HWND, LPARAM> Under(int id) const;
    HWND dialog_;
    const ui::MenuTemplate* menu_ = nullptr;
};

}  // namespace kalvio::test
