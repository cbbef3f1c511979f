#pragma once
// What a user does to a dialog's real window and reads off it, in the same words for
// each renderer: the renderer suite (RendererSuite.cpp) is written once against it, and
// each renderer's real-window test program gives a user of its own (QtUser on Qt,
// NativeUser under Wine). The suite's steps run on a thread of their own while the
// window thread runs the dialog, as a hand at a mouse does beside the program.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "ui/Dialog.h"
#include "ui/Image.h"

namespace kalvio::test::renderer {

enum class Key { Tab, Return, Escape };

class User {
public:
    virtual ~User() = default;

    // Straight to the control: each returns once the window has handled it.
    virtual void Click(int id) = 0;                  // a left click at its centre
    virtual void Type(const std::string& text) = 0;  // characters where the focus is
    virtual void Clear() = 0;                        // the focused field emptied from the keyboard: End, then Backspace
    // A key where the focus is, and a repeat of it as a key held down gives: both
    // return at once, so a key whose handler waits (an exchange) holds nobody up.
    virtual void Press(Key key) = 0;
    virtual void PressRepeat(Key key) = 0;
    virtual void CloseBox() = 0;  // the caption's close box
    // The focus put on control `id` as the window's own dialog manager puts it.
    virtual void PutFocus(int id) = 0;
    // The menu bar's item `command` chosen as a user chooses it (the keyboard natively, the
    // mouse on Qt); returns once the menus have closed or, on a greyed item, stayed open.
    virtual void ChooseMenuItem(int command) = 0;
    virtual void CloseMenus() = 0;  // Escape until no menu is open

    // Through the windowing system's input queue, as a hand gives it, where the renderer
    // has one (the X server, Windows); straight to the control where it has none. Each
    // returns once the input is given, not once it is handled.
    virtual void ClickByHand(int id) = 0;
    virtual void PressByHand(Key key) = 0;
    virtual void TypeByHand(const std::string& text) = 0;

    // Returns once the window has handled the input given before, or after a bound.
    virtual void Settle() = 0;

    // What the window shows.
    virtual int Focused() = 0;               // the control with the keyboard focus (or a part of it), or kStaticId
    virtual std::string Shows(int id) = 0;   // a field's text
    virtual bool ShowsSelected(int id) = 0;  // a field's whole text selected
    virtual bool Enabled(int id) = 0;
    virtual bool MenuItemGreyed(int command) = 0;
    // A list view's first and last rows in view, {-1, -1} for none.
    virtual std::pair<int, int> RowsInView(int id) = 0;
    virtual void ScrollListToTop(int id) = 0;  // as a user drags its scroll bar up
    virtual ui::Rect Frame() = 0;              // the window's frame on the screen
    virtual ui::Rect WorkArea() = 0;           // of the screen the window is on
};

// A renderer under test: its backend installed for as long as it lives.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Runs `dialog` modal in a real window, activated, while `steps` act in it on a thread
    // of their own; steps that leave the window open fail the test instead of hanging it.
    virtual int Run(ui::Dialog& dialog, const std::function<void(User&)>& steps) = 0;
};

// The renderer of the test program: each program that runs the suite defines it.
std::unique_ptr<Renderer> MakeRenderer();

}  // namespace kalvio::test::renderer
