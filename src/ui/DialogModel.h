#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/ControlState.h"
#include "ui/DialogUnits.h"
#include "ui/Template.h"

namespace kalvio::ui {

// What a dialog shows: its controls addressed by template id, caption, menu greying,
// icon, focus and timers. Every operation may be called from any thread and never waits
// for the window thread; a renderer learns of changes through the change listener and
// picks them up with TakeChanges. Operations on an id the template lacks do nothing and
// queries on it answer empty values, as the platform does for a missing control.
class DialogModel {
public:
    DialogModel(const DialogTemplate& dialogTemplate, BaseUnits units);
    DialogModel(const DialogModel&) = delete;
    DialogModel& operator=(const DialogModel&) = delete;
    virtual ~DialogModel() = default;

    int TemplateId() const { return template_.id; }
    const DialogTemplate& Template() const { return template_; }
    BaseUnits Units() const { return units_; }
    bool HasControl(int id) const;
    // The kind of a control; Static for an id the template lacks.
    ControlKind KindOf(int id) const;
    // The template's first default push button, or 0.
    int DefaultButton() const;

    void SetText(int id, std::string_view text);
    std::string Text(int id) const;
    // The field as read into a buffer of `maxChars` characters ("at most 19 characters").
    std::string FieldText(int id, std::size_t maxChars) const;
    // That text converted by the leading-integer rule.
    int FieldInteger(int id, std::size_t maxChars) const;

    void Enable(int id, bool enabled = true);
    bool IsEnabled(int id) const;
    void Show(int id, bool visible = true);
    bool IsVisible(int id) const;

    void SetCheck(int id, bool checked);
    bool IsChecked(int id) const;
    // Checks a radio button and clears the others of its group.
    void CheckRadio(int id);

    // Combo boxes.
    void SetItems(int id, std::vector<std::string> items);
    std::vector<std::string> Items(int id) const;
    // Combo entry or list-view row; -1 for none. A combo with an edit field also takes
    // the entry's text; a drop-down list's text is its entry's.
    void SetSelection(int id, int index);
    int Selection(int id) const;

    // List views in report mode.
    void SetColumns(int id, std::vector<ListColumn> columns);
    std::vector<ListColumn> Columns(int id) const;
    void DeleteAllRows(int id);
    // Inserts a row at `row` (clamped to the end) with its first cell; returns its index.
    int InsertRow(int id, int row, std::string firstCell);
    // Appends whole rows in one change, then drops the oldest rows past `maxRows`.
    void AppendRows(int id, std::vector<std::vector<std::string>> rows, std::size_t maxRows);
    void SetCell(int id, int row, int column, std::string text);
    // Hands a kSourcedRows list's rows over to `source`, with `selection` chosen (-1: none),
    // in one change; DeleteAllRows drops it. The row operations above act on the rows a
    // list holds itself.
    void SetRowSource(int id, std::shared_ptr<const RowSource> source, int selection);
    std::string Cell(int id, int row, int column) const;
    int RowCount(int id) const;

    // Progress and scroll bars share range and position; scroll bars also have a page.
    void SetRange(int id, int min, int max);
    void SetPosition(int id, int position);
    void SetStep(int id, int step);
    void StepIt(int id);  // advances a progress bar by its step, at most to its maximum
    void SetScrollInfo(int id, ScrollInfo info);
    ScrollInfo GetScrollInfo(int id) const;
    int Position(int id) const;

    // A picture, a lamp frame or an owner-drawn area.
    void SetImage(int id, Image image);
    Image ImageOf(int id) const;

    void SetFocus(int id);
    int Focus() const;

    // ---- what the user did, told by the renderer that saw it ----
    // The state follows the user, and no change goes back to the renderer: its window
    // shows it already. The dialog's own requests are SetText, SetSelection and SetFocus.
    void UserTyped(int id, std::string_view text);
    // A combo entry or list-view row the user picked (-1: none), as SetSelection takes it.
    void UserPicked(int id, int index);
    void UserFocused(int id);

    // Pixel rectangle in client coordinates, from the template's dialog units unless moved.
    Rect ControlRect(int id) const;
    void MoveControl(int id, Rect pixels);
    // A control made at run time, in client pixels; false when the id is taken already.
    bool AddControl(int id, ControlKind kind, Rect pixels, std::string text, unsigned flags = 0);
    // From the template's size unless resized.
    Rect ClientRect() const;
    // Grows or shrinks the client area; the renderer keeps the window around it.
    void ResizeClient(int width, int height);

    // The window's top-left corner on the screen, as last placed by the dialog or moved
    // by the user.
    Point WindowPosition() const;
    // Places the window's top-left corner there and raises it, its size unchanged.
    void MoveWindow(Point screen);
    Point ClientToScreen(Point client) const;

    void SetCaption(std::string caption);
    std::string Caption() const;
    void SetIcon(Image icon);
    Image Icon() const;

    // The menu (empty when the template has none), with per-item greying.
    const MenuTemplate& Menu() const { return menu_; }
    bool HasMenuItem(int command) const;
    void EnableMenuItem(int command, bool enabled);
    bool IsMenuItemEnabled(int command) const;  // false for an item the menu lacks
    // An extra command of the window's own menu (the system menu).
    void AppendSystemMenuItem(int command, std::string text);
    std::vector<MenuItem> SystemMenuItems() const;

    // Window timers: a period in milliseconds per timer id; setting an id again restarts it.
    void SetTimer(int timerId, int periodMs);
    void KillTimer(int timerId);
    bool TimerActive(int timerId) const;
    std::map<int, int> Timers() const;

    // ---- for renderers ----
    struct Changes {
        std::vector<std::size_t> controls;  // indexes into the template's control list
        std::size_t added = 0;              // controls made at run time, the last ones of the list
        bool caption = false, menu = false, icon = false, focus = false, timers = false, ended = false;
        bool resized = false, moved = false;
        bool Any() const {
            return !controls.empty() || added || caption || menu || icon || focus || timers || ended || resized ||
                   moved;
        }
    };
    std::size_t ControlCount() const;
    ControlState ControlAt(std::size_t index) const;
    Changes TakeChanges();
    // Called on the changing thread whenever changes become pending; must not block.
    void SetChangeListener(std::function<void()> listener);
    // Where the window really is: its top-left corner and its client area's offset from
    // it (frame and menu bar). Not a change: the renderer reports what it shows.
    void NoteWindowGeometry(Point position, Point clientOffset);

protected:
    // Marks the dialog ended for the renderer.
    void NoteEnded();
    int GroupStart(std::size_t index) const;

private:
    ControlState* Find(int id);
    const ControlState* Find(int id) const;
    template <class F>
    void Change(int id, F&& change);
    // A change the window shows already: the state only.
    template <class F>
    void Follow(int id, F&& change);
    void MarkLocked(std::size_t index);
    void MarkFlag(bool Changes::*flag);
    void Notify(bool wasIdle);

    const DialogTemplate template_;
    const BaseUnits units_;
    MenuTemplate menu_;

    mutable std::mutex mutex_;
    std::vector<ControlState> controls_;
    std::unordered_map<int, std::size_t> index_;
    std::string caption_;
    Image icon_;
    std::map<int, bool> menuEnabled_;
    std::vector<MenuItem> systemItems_;
    int focus_ = kStaticId;
    std::map<int, int> timers_;
    int clientWidth_ = 0, clientHeight_ = 0;
    Point position_;
    Point clientOffset_;
    Changes pending_;
    std::vector<bool> dirty_;

    std::mutex listenerMutex_;
    std::function<void()> listener_;
};

}  // namespace kalvio::ui
