/*
 * Keeps the state of a dialog behind mutex_ and collects in pending_ what a renderer has yet to
 * copy. A setter changes the state, marks the control or a window-wide flag, and calls the
 * listener when pending_ was empty before; TakeChanges hands the collection over and empties it,
 * so the next change notifies again. Input the user has already made in a widget comes in through
 * the User methods, which store it without marking anything. Texts set by the program are
 * translated on the way in, so comparisons and getters work on the translated form.
 */
#include "ui/DialogModel.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "language/Language.h"
#include "ui/FieldText.h"
#include "ui/ResourceProvider.h"
#include "ui/ShownTexts.h"

namespace kalvio::ui {
namespace {

bool IsRadio(const ControlState& c) { return c.kind == ControlKind::Radio; }

// Brings a range into order for its kind of control; other kinds than scroll bars lose their page.
// With min 0, max 100 and page 10 the last position is 100 - 9 = 91, so 95 becomes 91; with page 0
// or 1 it is 100.
ScrollInfo Clamped(ControlKind kind, ScrollInfo info) {
    // Comes first: a max below min would give the clamps below a lower bound above the upper one.
    info.max = std::max(info.min, info.max);
    info.page = kind == ControlKind::ScrollBar ? std::clamp(info.page, 0, info.max - info.min + 1) : 0;
    // The largest position of a scroll bar leaves a whole page in view, as on the platform.
    const int last = std::max(info.min, info.max - std::max(info.page - 1, 0));
    info.position = std::clamp(info.position, info.min, last);
    return info;
}

// Walks submenus too and enters every command as enabled. Items with command 0 get no entry,
// though their children are still visited, and a command that occurs twice shares one entry.
void CollectCommands(const std::vector<MenuItem>& items, std::map<int, bool>& out) {
    for (const MenuItem& item : items) {
        if (item.command != 0) out[item.command] = true;
        CollectCommands(item.items, out);
    }
}

}  // namespace

// The caption is copied from template_, the already translated copy, so template_ has to be
// declared before caption_ in the class.
DialogModel::DialogModel(const DialogTemplate& dialogTemplate, BaseUnits units)
    : template_(Shown(dialogTemplate)), units_(units), caption_(template_.caption) {
    const Rect client = DialogToPixels(units_, 0, 0, template_.width, template_.height);
    clientWidth_ = client.Width();
    clientHeight_ = client.Height();
    if (const MenuTemplate* menu = FindMenu(template_.menuId)) menu_ = Shown(*menu);
    CollectCommands(menu_.popups, menuEnabled_);
    icon_ = FindIcon(template_.iconId);
    controls_.reserve(template_.controls.size());
    for (const ControlTemplate& t : template_.controls) {
        ControlState c;
        c.id = t.id;
        c.kind = t.kind;
        c.flags = t.flags;
        c.rect = DialogToPixels(units_, t.x, t.y, t.width, t.height);
        c.text = t.text;
        c.enabled = (t.flags & kDisabled) == 0;
        c.visible = (t.flags & kHidden) == 0;
        if (t.kind == ControlKind::Picture) c.image = FindBitmap(t.imageId);
        if (t.kind == ControlKind::ScrollBar) c.range = {0, 100, 0, 0};
        // Controls with the static id stay out of the index: they can be reached by position but
        // not by id. If an id occurs twice, emplace keeps the first control.
        if (t.id != kStaticId) index_.emplace(t.id, controls_.size());
        controls_.push_back(std::move(c));
    }
    // Runs parallel to controls_, one entry per control; AddControl has to extend both.
    dirty_.assign(controls_.size(), false);
}

// The caller holds mutex_ and drops the pointer before releasing it, since AddControl may move the
// controls in memory.
ControlState* DialogModel::Find(int id) {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &controls_[it->second];
}

const ControlState* DialogModel::Find(int id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &controls_[it->second];
}

bool DialogModel::HasControl(int id) const {
    std::lock_guard lock(mutex_);
    return index_.count(id) != 0;
}

ControlKind DialogModel::KindOf(int id) const {
    std::lock_guard lock(mutex_);  // controls may be added meanwhile
    const ControlState* c = Find(id);
    // An unknown id counts as Static, so DeliverClick changes no state for it and DeliverEnter
    // does not take it for a push button.
    return c ? c->kind : ControlKind::Static;
}

// Searches the template, so a default button added later by AddControl is not found. The first one
// in template order wins; 0 means none, which DeliverEnter turns into OK.
int DialogModel::DefaultButton() const {
    for (const ControlTemplate& t : template_.controls)
        if (t.kind == ControlKind::DefaultButton) return t.id;
    return 0;
}

// The caller holds mutex_. The dirty entry keeps an index from being listed twice, however often
// the control changes before TakeChanges.
void DialogModel::MarkLocked(std::size_t index) {
    if (!dirty_[index]) {
        dirty_[index] = true;
        pending_.controls.push_back(index);
    }
}

// Called after mutex_ is released, so the listener can call TakeChanges or a getter at once.
// `wasIdle` says that nothing was pending before the change: five changes in a row before the
// renderer takes them give one call.
void DialogModel::Notify(bool wasIdle) {
    if (!wasIdle) return;  // the renderer has been told already
    std::lock_guard lock(listenerMutex_);
    if (listener_) listener_();
}

// Runs `change` on the control under mutex_ and marks it if `change` returns true, meaning the
// renderer has something to copy. An unknown id is ignored without a sign. As the lock is held,
// `change` works on the ControlState it is given and not through the model's own locking methods.
template <class F>
void DialogModel::Change(int id, F&& change) {
    bool wasIdle = false;
    {
        std::lock_guard lock(mutex_);
        auto it = index_.find(id);
        if (it == index_.end()) return;
        if (!change(controls_[it->second])) return;
        // Read before MarkLocked, which makes pending_ non-empty and would hide that this is the
        // first change.
        wasIdle = !pending_.Any();
        MarkLocked(it->second);
    }
    Notify(wasIdle);
}

// For changes the widget shows already: the state follows, but nothing is marked, so the renderer
// does not write the user's own input back over the widget.
template <class F>
void DialogModel::Follow(int id, F&& change) {
    std::lock_guard lock(mutex_);
    if (ControlState* c = Find(id)) change(*c);
}

// Marks a window-wide change. Callers store the new value and leave their own locked block first,
// so a renderer that takes the flag finds that value or a newer one.
void DialogModel::MarkFlag(bool Changes::*flag) {
    bool wasIdle;
    {
        std::lock_guard lock(mutex_);
        wasIdle = !pending_.Any();
        pending_.*flag = true;
    }
    Notify(wasIdle);
}

// ---- text ----

void DialogModel::SetText(int id, std::string_view text) {
    Change(id, [&](ControlState& c) {
        std::string shown(text);
        // Text in a field the user can type into is data and stays as given; other text is
        // translated. The comparison below needs the translated form, since that is what the
        // control holds.
        if (!TakesTyping(c.kind, c.flags)) language::Translate(shown);
        if (c.text == shown) return false;
        c.text = std::move(shown);
        return true;
    });
}

void DialogModel::UserTyped(int id, std::string_view text) {
    // Stored exactly as typed, without translation.
    Follow(id, [&](ControlState& c) { c.text = std::string(text); });
}

std::string DialogModel::Text(int id) const {
    std::lock_guard lock(mutex_);
    const ControlState* c = Find(id);
    return c ? c->text : std::string();
}

std::string DialogModel::FieldText(int id, std::size_t maxChars) const { return BoundedText(Text(id), maxChars); }

int DialogModel::FieldInteger(int id, std::size_t maxChars) const { return BoundedInteger(Text(id), maxChars); }

// ---- state flags ----

void DialogModel::Enable(int id, bool enabled) {
    // std::exchange stores the new value and returns the old one, so the comparison is true just
    // when the value changed. The other setters use the same pattern to avoid needless updates.
    Change(id, [&](ControlState& c) { return std::exchange(c.enabled, enabled) != enabled; });
}

bool DialogModel::IsEnabled(int id) const {
    std::lock_guard lock(mutex_);
    const ControlState* c = Find(id);
    return c && c->enabled;
}

void DialogModel::Show(int id, bool visible) {
    Change(id, [&](ControlState& c) { return std::exchange(c.visible, visible) != visible; });
}

bool DialogModel::IsVisible(int id) const {
    std::lock_guard lock(mutex_);
    const ControlState* c = Find(id);
    return c && c->visible;
}

void DialogModel::SetCheck(int id, bool checked) {
    Change(id, [&](ControlState& c) { return std::exchange(c.checked, checked) != checked; });
}

bool DialogModel::IsChecked(int id) const {
    std::lock_guard lock(mutex_);
    const ControlState* c = Find(id);
    return c && c->checked;
}

// The caller holds mutex_ and passes the index of a radio button. With radios at 4 to 7 and
// kGroupStart on 4 and 6, index 7 steps back to 6 and stops there, and index 5 steps back to 4.
int DialogModel::GroupStart(std::size_t index) const {
    // A radio group runs from a group-start radio (or the first radio after another kind
    // of control) to the next one.
    std::size_t i = index;
    while (i > 0 && IsRadio(controls_[i - 1]) && (controls_[i].flags & kGroupStart) == 0) --i;
    return static_cast<int>(i);
}

// Checks one radio button and clears the rest of its group under a single lock, so no other thread
// sees the group half changed. An id that is unknown or not a radio button is ignored.
void DialogModel::CheckRadio(int id) {
    bool wasIdle = false;
    {
        std::lock_guard lock(mutex_);
        auto it = index_.find(id);
        if (it == index_.end() || !IsRadio(controls_[it->second])) return;
        // Sampled before the loop, because MarkLocked makes pending_ non-empty; it counts below
        // only if some button really changed.
        const bool idle = !pending_.Any();
        bool changed = false;
        const std::size_t first = GroupStart(it->second);
        for (std::size_t i = first; i < controls_.size() && IsRadio(controls_[i]); ++i) {
            // The first button may carry kGroupStart itself, so the flag ends the group only on a
            // later one.
            if (i > first && (controls_[i].flags & kGroupStart)) break;
            const bool want = i == it->second;
            if (controls_[i].checked != want) {
                controls_[i].checked = want;
                MarkLocked(i);
                changed = true;
            }
        }
        wasIdle = idle && changed;
    }
    Notify(wasIdle);
}

// ---- combo boxes ----

void DialogModel::SetItems(int id, std::vector<std::string> items) {
    Change(id, [&](ControlState& c) {
        c.items = Shown(std::move(items));
        // The old index means nothing in the new list. A drop-down list loses its text with it,
        // while an editable combo box keeps what its field holds.
        c.selection = -1;
        if (c.kind == ControlKind::ComboList) c.text.clear();
        return true;
    });
}

std::vector<std::string> DialogModel::Items(int id) const {
    std::lock_guard lock(mutex_);
    const ControlState* c = Find(id);
    return c ? c->items : std::vector<std::string>{};
}

namespace {

// Picks entry or row `index` of `c`; whether anything it shows changed.
bool Select(ControlState& c, int index) {
    // The caller holds the lock. A list view counts its rows, from a source if it has one; the
    // other kinds count their items.
    const int count =
        c.kind == ControlKind::ListView ? static_cast<int>(c.RowCount()) : static_cast<int>(c.items.size());
    // An index out of range selects nothing: with 3 entries, 3 and -2 both become -1.
    if (index < -1 || index >= count) index = -1;
    bool changed = std::exchange(c.selection, index) != index;
    // Choosing an entry fills the edit field, but -1 leaves the field's text alone. The text is
    // compared even if the index stays the same, since the user may have typed over the entry.
    if (c.kind == ControlKind::ComboEdit && index >= 0 && c.text != c.items[index]) {
        c.text = c.items[index];
        changed = true;
    }
    // A drop-down list's text is its entry, as the platform reads it, or none.
    if (c.kind == ControlKind::ComboList) {
        // The conditional yields a temporary copy, which the reference keeps alive to the end of
        // the block.
        const std::string& entry = index >= 0 ? c.items[index] : std::string();
        if (c.text != entry) {
            c.text = entry;
            changed = true;
        }
    }
    return changed;
}

}  // namespace

void DialogModel::SetSelection(int id, int index) {
    Change(id, [&](ControlState& c) { return Select(c, index); });
}

void DialogModel::UserPicked(int id, int index) {
    // Follows the same rules as SetSelection, but the result of Select is dropped because the
    // widget shows the choice already.
    Follow(id, [&](ControlState& c) { Select(c, index); });
}

int DialogModel::Selection(int id) const {
    std::lock_guard lock(mutex_);
    const ControlState* c = Find(id);
    return c ? c->selection : -1;
}

// ---- list views ----

void DialogModel::SetColumns(int id, std::vector<ListColumn> columns) {
    Change(id, [&](ControlState& c) {
        c.columns = Shown(std::move(columns));
        return true;
    });
}

std::vector<ListColumn> DialogModel::Columns(int id) const {
    std::lock_guard lock(mutex_);
    const ControlState* c = Find(id);
    return c ? c->columns : std::vector<ListColumn>{};
}

void DialogModel::DeleteAllRows(int id) {
    Change(id, [&](ControlState& c) {
        c.rows.clear();
        // The source has to go as well: while one is set, RowCount and Cell read it and not
        // `rows`.
        c.source.reset();
        c.selection = -1;
        return true;
    });
}

// Returns where the row really went, or -1 for an unknown control. With 4 rows, a `row` of 9
// appends at 4 and a negative one inserts at 0.
int DialogModel::InsertRow(int id, int row, std::string firstCell) {
    int at = -1;
    Change(id, [&](ControlState& c) {
        at = std::clamp(row, 0, static_cast<int>(c.rows.size()));
        language::Translate(firstCell);
        c.rows.insert(c.rows.begin() + at, std::vector<std::string>{std::move(firstCell)});
        // Keeps the same row selected: with row 3 selected, an insert at 2 moves the selection to
        // 4 and an insert at 4 leaves it. As `at` is never negative, -1 stays -1.
        if (c.selection >= at) ++c.selection;
        return true;
    });
    return at;
}

// Appends rows and drops the oldest from the top once there are more than `maxRows`, so a
// long-running list stays bounded.
void DialogModel::AppendRows(int id, std::vector<std::vector<std::string>> rows, std::size_t maxRows) {
    Change(id, [&](ControlState& c) {
        if (rows.empty()) return false;
        rows = Shown(std::move(rows));
        c.rows.insert(c.rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        if (c.rows.size() > maxRows) {
            const auto dropped = static_cast<int>(c.rows.size() - maxRows);
            c.rows.erase(c.rows.begin(), c.rows.begin() + dropped);
            // The selection moves up with its row. With 98 rows, 5 new ones and a limit of 100, 3
            // are dropped: selection 10 becomes 7, while 2 was dropped itself and becomes -1.
            c.selection = c.selection >= dropped ? c.selection - dropped : -1;
        }
        return true;
    });
}

void DialogModel::SetCell(int id, int row, int column, std::string text) {
    Change(id, [&](ControlState& c) {
        if (row < 0 || row >= static_cast<int>(c.rows.size()) || column < 0) return false;
        auto& cells = c.rows[row];
        // A row may hold fewer cells than there are columns. Writing column 3 of a row with one
        // cell grows it to four, the ones between left empty.
        if (column >= static_cast<int>(cells.size())) cells.resize(column + 1);
        language::Translate(text);
        if (cells[column] == text) return false;
        cells[column] = std::move(text);
        return true;
    });
}

void DialogModel::SetRowSource(int id, std::shared_ptr<const RowSource> source, int selection) {
    Change(id, [&](ControlState& c) {
        c.rows.clear();
        c.source = Shown(std::move(source));
        // Checked after the new source is in place, because RowCount must count its rows and not
        // the old ones.
        c.selection = selection >= 0 && selection < static_cast<int>(c.RowCount()) ? selection : -1;
        return true;
    });
}

// Gives an empty string for an unknown control, a row or column out of range, or a row too short
// to have that column.
std::string DialogModel::Cell(int id, int row, int column) const {
    std::unique_lock lock(mutex_);
    const ControlState* c = Find(id);
    if (!c || row < 0 || row >= static_cast<int>(c->RowCount()) || column < 0) return {};
    if (c->source) {
        // Fixed once handed over: read without holding up the model's other callers.
        const std::shared_ptr<const RowSource> source = c->source;
        // The copied pointer keeps the source alive even if another thread replaces it now. From
        // here on `c` must not be used, as it is guarded by the lock.
        lock.unlock();
        const auto cells = source->Cells(static_cast<std::size_t>(row));
        return column < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(column)] : std::string();
    }
    const auto& cells = c->rows[row];
    return column < static_cast<int>(cells.size()) ? cells[column] : std::string();
}

int DialogModel::RowCount(int id) const {
    std::lock_guard lock(mutex_);
    const ControlState* c = Find(id);
    return c ? static_cast<int>(c->RowCount()) : 0;
}

// ---- progress and scroll bars ----

void DialogModel::SetRange(int id, int min, int max) {
    Change(id, [&](ControlState& c) {
        c.range.min = min;
        c.range.max = max;
        // Both ends are stored before clamping, so page and position are fitted to the new range
        // as a whole. A progress bar at 80 whose range shrinks to 0..50 ends at 50.
        c.range = Clamped(c.kind, c.range);
        return true;
    });
}

void DialogModel::SetPosition(int id, int position) {
    Change(id, [&](ControlState& c) {
        // Clamped on a copy, so asking for a position beyond the end counts as no change if the
        // bar is there already.
        ScrollInfo info = c.range;
        info.position = position;
        info = Clamped(c.kind, info);
        return std::exchange(c.range.position, info.position) != info.position;
    });
}

void DialogModel::SetStep(int id, int step) {
    Change(id, [&](ControlState& c) {
        c.step = step;
        return false;  // nothing visible changes
    });
}

// Advances by the control's step and stops at max without wrapping round: at 90 with step 20 and
// max 100 it goes to 100, and further steps change nothing and mark nothing.
void DialogModel::StepIt(int id) {
    Change(id, [&](ControlState& c) {
        const int next = std::min(c.range.position + c.step, std::max(c.range.min, c.range.max));
        return std::exchange(c.range.position, next) != next;
    });
}

void DialogModel::SetScrollInfo(int id, ScrollInfo info) {
    Change(id, [&](ControlState& c) {
        // Clamped before the comparison, so two requests that come to the same valid range cause
        // one update.
        info = Clamped(c.kind, info);
        return std::exchange(c.range, info) != info;
    });
}

ScrollInfo DialogModel::GetScrollInfo(int id) const {
    std::lock_guard lock(mutex_);
    const ControlState* c = Find(id);
    return c ? c->range : ScrollInfo{};
}

int DialogModel::Position(int id) const { return GetScrollInfo(id).position; }

// ---- images, focus, geometry ----

void DialogModel::SetImage(int id, Image image) {
    // Images are not compared: setting one marks the control even if it is the same.
    Change(id, [&](ControlState& c) {
        c.image = std::move(image);
        return true;
    });
}

Image DialogModel::ImageOf(int id) const {
    std::lock_guard lock(mutex_);
    const ControlState* c = Find(id);
    return c ? c->image : Image{};
}

void DialogModel::SetFocus(int id) {
    {
        std::lock_guard lock(mutex_);
        // An unknown id leaves the focus where it is, and focusing the focused control again marks
        // nothing.
        if (!Find(id) || focus_ == id) return;
        focus_ = id;
    }
    MarkFlag(&Changes::focus);
}

// Reported by the renderer, so the change is stored without a mark; a mark would ask it to set the
// focus it has just reported.
void DialogModel::UserFocused(int id) {
    std::lock_guard lock(mutex_);
    if (Find(id)) focus_ = id;
}

int DialogModel::Focus() const {
    std::lock_guard lock(mutex_);
    return focus_;
}

Rect DialogModel::ControlRect(int id) const {
    std::lock_guard lock(mutex_);
    const ControlState* c = Find(id);
    return c ? c->rect : Rect{};
}

// Takes pixels, unlike the template's coordinates, which the constructor converts from dialog
// units.
void DialogModel::MoveControl(int id, Rect pixels) {
    Change(id, [&](ControlState& c) { return std::exchange(c.rect, pixels) != pixels; });
}

// Adds a control while the dialog exists and returns false for the static id or an id already in
// use. The index entry takes the size before the push, and controls_ and dirty_ grow together, so
// positions handed out earlier stay valid.
bool DialogModel::AddControl(int id, ControlKind kind, Rect pixels, std::string text, unsigned flags) {
    bool wasIdle;
    {
        std::lock_guard lock(mutex_);
        if (id == kStaticId || index_.count(id)) return false;
        ControlState c;
        c.id = id;
        c.kind = kind;
        c.flags = flags;
        c.rect = pixels;
        if (!TakesTyping(kind, flags)) language::Translate(text);
        c.text = std::move(text);
        c.enabled = (flags & kDisabled) == 0;
        c.visible = (flags & kHidden) == 0;
        index_.emplace(id, controls_.size());
        controls_.push_back(std::move(c));
        dirty_.push_back(false);
        wasIdle = !pending_.Any();
        // New controls go to the end, so a count is enough to tell the renderer which they are.
        // They are not listed in pending_.controls until they change again.
        ++pending_.added;
    }
    Notify(wasIdle);
    return true;
}

Rect DialogModel::ClientRect() const {
    std::lock_guard lock(mutex_);
    return {0, 0, clientWidth_, clientHeight_};
}

void DialogModel::ResizeClient(int width, int height) {
    {
        std::lock_guard lock(mutex_);
        if (clientWidth_ == width && clientHeight_ == height) return;
        clientWidth_ = width;
        clientHeight_ = height;
    }
    MarkFlag(&Changes::resized);
}

Point DialogModel::WindowPosition() const {
    std::lock_guard lock(mutex_);
    return position_;
}

void DialogModel::MoveWindow(Point screen) {
    {
        std::lock_guard lock(mutex_);
        position_ = screen;
    }
    // Marked even when unchanged: the window is raised again.
    MarkFlag(&Changes::moved);
}

// Adds the window's position and the offset of its client area: with the window at (100, 50) and
// an offset of (8, 31), client point (10, 10) is (118, 91) on the screen.
Point DialogModel::ClientToScreen(Point client) const {
    std::lock_guard lock(mutex_);
    return {position_.x + clientOffset_.x + client.x, position_.y + clientOffset_.y + client.y};
}

// Takes in where the window really is. Nothing is marked, since a `moved` mark would ask for the
// window to be moved again.
void DialogModel::NoteWindowGeometry(Point position, Point clientOffset) {
    std::lock_guard lock(mutex_);
    position_ = position;
    clientOffset_ = clientOffset;
}

// ---- window ----

void DialogModel::SetCaption(std::string caption) {
    {
        // Translated before taking the lock, and before the comparison, because caption_ holds the
        // translated text.
        language::Translate(caption);
        std::lock_guard lock(mutex_);
        if (caption_ == caption) return;
        caption_ = std::move(caption);
    }
    MarkFlag(&Changes::caption);
}

std::string DialogModel::Caption() const {
    std::lock_guard lock(mutex_);
    return caption_;
}

void DialogModel::SetIcon(Image icon) {
    {
        std::lock_guard lock(mutex_);
        icon_ = std::move(icon);
    }
    MarkFlag(&Changes::icon);
}

Image DialogModel::Icon() const {
    std::lock_guard lock(mutex_);
    return icon_;
}

bool DialogModel::HasMenuItem(int command) const {
    std::lock_guard lock(mutex_);
    return menuEnabled_.count(command) != 0;
}

void DialogModel::EnableMenuItem(int command, bool enabled) {
    {
        std::lock_guard lock(mutex_);
        auto it = menuEnabled_.find(command);
        // Commands that the menu bar lacks are ignored, so this does not add entries; a system
        // menu item cannot be greyed through here unless the menu bar has its command too.
        if (it == menuEnabled_.end() || it->second == enabled) return;
        it->second = enabled;
    }
    MarkFlag(&Changes::menu);
}

bool DialogModel::IsMenuItemEnabled(int command) const {
    std::lock_guard lock(mutex_);
    auto it = menuEnabled_.find(command);
    return it != menuEnabled_.end() && it->second;
}

// The item is not entered in menuEnabled_, which is why Dialog::CanChooseMenuItem searches this
// list separately.
void DialogModel::AppendSystemMenuItem(int command, std::string text) {
    {
        std::lock_guard lock(mutex_);
        language::Translate(text);
        systemItems_.push_back({command, std::move(text), {}});
    }
    MarkFlag(&Changes::menu);
}

std::vector<MenuItem> DialogModel::SystemMenuItems() const {
    std::lock_guard lock(mutex_);
    return systemItems_;
}

// Setting a running timer's id again replaces its period. Zero and negative periods become 1 ms,
// and the timers are marked even if the period is unchanged.
void DialogModel::SetTimer(int timerId, int periodMs) {
    {
        std::lock_guard lock(mutex_);
        timers_[timerId] = std::max(periodMs, 1);
    }
    MarkFlag(&Changes::timers);
}

void DialogModel::KillTimer(int timerId) {
    {
        std::lock_guard lock(mutex_);
        // Killing a timer that is not set marks nothing, so it may be repeated freely.
        if (timers_.erase(timerId) == 0) return;
    }
    MarkFlag(&Changes::timers);
}

bool DialogModel::TimerActive(int timerId) const {
    std::lock_guard lock(mutex_);
    return timers_.count(timerId) != 0;
}

std::map<int, int> DialogModel::Timers() const {
    std::lock_guard lock(mutex_);
    return timers_;
}

// ---- renderer side ----

std::size_t DialogModel::ControlCount() const {
    std::lock_guard lock(mutex_);
    return controls_.size();
}

// Returns a copy made under the lock, so the renderer can work from it while other threads go on
// changing the model. An index past the end gives a default state.
ControlState DialogModel::ControlAt(std::size_t index) const {
    std::lock_guard lock(mutex_);
    return index < controls_.size() ? controls_[index] : ControlState{};
}

DialogModel::Changes DialogModel::TakeChanges() {
    std::lock_guard lock(mutex_);
    // Cleared together with the list: an entry left set would keep MarkLocked from listing that
    // control ever again.
    for (std::size_t i : pending_.controls) dirty_[i] = false;
    // Leaves pending_ empty, which makes the next change call the listener. The result says what
    // changed, not the new values; those are read afterwards and may be newer still.
    return std::exchange(pending_, Changes{});
}

// Takes the lock Notify holds during a call, so replacing the listener from another thread waits
// until a running call has finished.
void DialogModel::SetChangeListener(std::function<void()> listener) {
    std::lock_guard lock(listenerMutex_);
    listener_ = std::move(listener);
}

// Ending goes the way of other changes, so the renderer learns of it through the listener and
// TakeChanges.
void DialogModel::NoteEnded() { MarkFlag(&Changes::ended); }

}  // namespace kalvio::ui
