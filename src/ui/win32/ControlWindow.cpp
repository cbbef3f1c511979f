/*
 * Turns the model's control states into Win32 child windows and keeps those windows in line with
 * later states. ControlClassOf maps a kind and its flags to a window class and styles, and
 * CreateControl makes a window from them. ApplyControlState then updates content, place, enabled
 * and visible in that order, with ApplyContent choosing a helper by kind. Nothing is remembered
 * here between calls: what is on screen is read back from the window or taken from the caller's
 * last applied state, `shown`. A wrong `shown` therefore leaves stale columns, cells or images.
 */
#include "ui/win32/ControlWindow.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/Wide.h"
#include "ui/win32/ImagePaint.h"
#include "ui/win32/IpAddressField.h"

namespace kalvio::win32ui {
namespace {

using platform::win32::Utf8;
using platform::win32::Wide;

// Center wins when both flags are set; with neither, the left style applies.
DWORD TextAlignment(unsigned flags, DWORD left, DWORD center, DWORD right) {
    if (flags & ui::kCenter) return center;
    if (flags & ui::kRight) return right;
    return left;
}

// Styles here leave out WS_CHILD, WS_VISIBLE and WS_GROUP: ControlClassOf adds the group bit, and
// whoever makes the window adds the rest.
ControlClass KindClass(ui::ControlKind kind, unsigned flags) {
    const DWORD sunken = (flags & ui::kSunken) ? SS_SUNKEN : 0;
    switch (kind) {
        case ui::ControlKind::Static:
            return {L"Static", TextAlignment(flags, SS_LEFT, SS_CENTER, SS_RIGHT) | sunken, 0};
        // Drawn by the dialog from the model's image (WM_DRAWITEM).
        case ui::ControlKind::BlackFrame:
        case ui::ControlKind::Picture: return {L"Static", SS_OWNERDRAW | sunken, 0};
        case ui::ControlKind::IpAddress: return {WC_IPADDRESSW, WS_TABSTOP, 0};
        case ui::ControlKind::Edit: {
            DWORD style = WS_TABSTOP | TextAlignment(flags, ES_LEFT, ES_CENTER, ES_RIGHT);
            // A multi-line field keeps Enter for itself through ES_WANTRETURN, the style
            // DialogWindow::KeyToModel looks for before it hands Enter to the model. A single-line
            // field scrolls sideways instead, so its text can be longer than its box.
            style |=
                (flags & ui::kMultiline) ? ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL : ES_AUTOHSCROLL;
            if (flags & ui::kReadOnly) style |= ES_READONLY;
            if (flags & ui::kNumber) style |= ES_NUMBER;
            if (flags & ui::kPassword) style |= ES_PASSWORD;
            return {L"Edit", style, WS_EX_CLIENTEDGE};
        }
        case ui::ControlKind::Button: return {L"Button", BS_PUSHBUTTON | WS_TABSTOP, 0};
        case ui::ControlKind::DefaultButton: return {L"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 0};
        // Not automatic: the model checks them, the window shows what it decided.
        case ui::ControlKind::Radio: {
            // Only the radio button that starts a group is made a tab stop. ControlClassOf gives
            // the same button WS_GROUP, so Tab reaches the group once and the arrow keys move
            // inside it.
            const DWORD tabStop = (flags & ui::kGroupStart) ? WS_TABSTOP : 0;
            return {L"Button", BS_RADIOBUTTON | tabStop, 0};
        }
        case ui::ControlKind::Check: return {L"Button", BS_CHECKBOX | WS_TABSTOP, 0};
        case ui::ControlKind::GroupBox: return {L"Button", BS_GROUPBOX, 0};
        case ui::ControlKind::ComboList: return {L"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
        case ui::ControlKind::ComboEdit:
            return {L"ComboBox", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0};
        case ui::ControlKind::ListView: {
            // A sourced list holds no rows: it asks the window for the cells it paints.
            const DWORD sourced = (flags & ui::kSourcedRows) ? LVS_OWNERDATA : 0;
            return {WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP | sourced,
                    WS_EX_CLIENTEDGE};
        }
        case ui::ControlKind::Progress: return {PROGRESS_CLASSW, 0, 0};
        case ui::ControlKind::ScrollBar: return {L"ScrollBar", SBS_HORZ, 0};
    }
    return {L"Static", SS_LEFT, 0};
}

// Compares first because setting a text repaints the control and, in a combo box's edit, moves the
// caret.
void SetTextIfDifferent(HWND control, const std::string& text) {
    if (WindowText(control) != text) SetWindowTextW(control, Wide(text).c_str());
}

// A field the program fills while the user is in it shows the new text selected, as one
// the focus comes to does: typing replaces it (the caret left before "0" made "5" into "50").
void SetFieldText(HWND field, const ui::ControlState& state) {
    if (WindowText(field) == state.text) return;
    SetWindowTextW(field, Wide(state.text).c_str());
    // The range 0 to -1 selects the whole text. Read-only and multi-line fields are left out, so
    // an update there selects nothing.
    if (GetFocus() == field && !(state.flags & (ui::kReadOnly | ui::kMultiline))) SendMessageW(field, EM_SETSEL, 0, -1);
}

std::string ComboItem(HWND combo, int index) {
    // The length excludes the terminating null, which CB_GETLBTEXT writes as well. An item of 3
    // characters needs a buffer of 4, cut back to 3 afterwards. A bad index gives an empty string.
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return Utf8(text);
}

// Rebuilds the list only when the count or an item differs. The order matters: a reset drops the
// selection and the edit's text, so both are read after it and set again where they no longer
// match the state.
void ApplyCombo(HWND combo, const ui::ControlState& state) {
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    bool same = count == static_cast<int>(state.items.size());
    for (int i = 0; same && i < count; ++i) same = ComboItem(combo, i) == state.items[static_cast<std::size_t>(i)];
    if (!same) {
        SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        for (const std::string& item : state.items)
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    }
    // In a combo box with an edit the model's text is what the edit shows: choosing an
    // entry in the list while the user types there would put the entry's text under the
    // caret, and setting the typed text back would move the caret to the start.
    const bool shown = state.kind == ui::ControlKind::ComboEdit && WindowText(combo) == state.text;
    // A selection of -1 clears the choice. Nothing is sent when the combo box already has the
    // wanted index.
    if (!shown && static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)) != state.selection)
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(state.selection), 0);
    // Comes after the selection, because choosing an entry writes that entry's text into the edit.
    if (state.kind == ui::ControlKind::ComboEdit) SetTextIfDifferent(combo, state.text);
}

int ColumnFormat(ui::Align align) {
    switch (align) {
        case ui::Align::Center: return LVCFMT_CENTER;
        case ui::Align::Right: return LVCFMT_RIGHT;
        default: return LVCFMT_LEFT;
    }
}

void SetCell(HWND list, int row, int column, const std::string& text) {
    // A local copy, since pszText wants a writable pointer that stays valid during the call.
    std::wstring wide = Wide(text);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = wide.data();
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void ApplyColumns(HWND list, const ui::ControlState& state, const ui::ControlState* shown) {
    // Set up once: a refresh of the rows keeps the user's column widths.
    if (shown && shown->columns == state.columns) return;
    const int old = shown ? static_cast<int>(shown->columns.size()) : 0;
    // Deletes from the last column down, so the indexes still to be deleted do not shift. The
    // number comes from `shown`; without it the list is taken to have no columns yet.
    for (int c = old - 1; c >= 0; --c) SendMessageW(list, LVM_DELETECOLUMN, static_cast<WPARAM>(c), 0);
    for (std::size_t c = 0; c < state.columns.size(); ++c) {
        std::wstring heading = Wide(state.columns[c].heading);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = ColumnFormat(state.columns[c].align);
        column.cx = state.columns[c].width;
        column.pszText = heading.data();
        column.iSubItem = static_cast<int>(c);
        SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
    }
}

// False when the list showed that row chosen already.
bool ApplySelection(HWND list, int selection, int count) {
    // The answer is -1 when no row is selected, so a wanted selection of -1 then counts as already
    // shown.
    const int selected = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (selected == selection) return false;
    LVITEMW clear{};
    clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Item index -1 addresses every row, so the old selection and focus go without knowing which
    // row held them. A selection outside the rows, such as 5 in a list of 3, ends here with
    // nothing chosen.
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
    if (selection < 0 || selection >= count) return true;
    LVITEMW select{};
    select.state = select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(selection), reinterpret_cast<LPARAM>(&select));
    return true;
}

// Whether the list's last row is in view (or it has none).
bool ShowsItsEnd(HWND list) {
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    const int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    const int perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    // With 100 rows and 10 to a page, top row 90 gives 100 >= 100 and is the end; top row 89 gives
    // 99 and is not. An empty list is at its end.
    return top + perPage >= count;
}

// A new source is one count for the list, whatever it holds; its cells come through
// LVN_GETDISPINFO as the list paints them. A list that follows its tail keeps its place
// instead of the chosen row's: at its end it moves on to the newest row, elsewhere it
// stays where the user scrolled.
void ApplySourcedRows(HWND list, const ui::ControlState& state, const ui::ControlState* shown) {
    const int count = static_cast<int>(state.RowCount());
    const bool follows = state.flags & ui::kFollowTail;
    // Must be read before the count changes. A list of 100 rows showing 90 to 99 is at its end,
    // but once it holds 120 the same position no longer is, and the tail would be lost.
    const bool atEnd = ShowsItsEnd(list);
    const bool newSource = !shown || shown->source != state.source;
    if (newSource) {
        // LVSICF_NOSCROLL keeps the scroll position of a following list when its count changes.
        // The repaint is asked for separately, as a new source can have the same count with
        // different cells.
        SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), follows ? LVSICF_NOSCROLL : 0);
        InvalidateRect(list, nullptr, TRUE);
    }
    // Scrolls only when the selection has really changed, so a refresh does not pull the user back
    // to the chosen row.
    if (ApplySelection(list, state.selection, count) && state.selection >= 0 && !follows)
        SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(state.selection), FALSE);
    if (follows && newSource && atEnd && count > 0)
        SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(count - 1), FALSE);
}

// Reuses the rows the list has: surplus ones are deleted, missing ones are added blank, and then
// only cells that differ from the last applied rows are written. The list's own count decides how
// many rows to add or remove, while `shown` decides which cells are known.
void ApplyRows(HWND list, const ui::ControlState& state, const ui::ControlState* shown) {
    static const std::vector<std::vector<std::string>> none;
    // After a change of columns the old cells are gone from the list, so nothing counts as known
    // and every cell is written again.
    const auto& before = shown && shown->columns == state.columns ? shown->rows : none;
    const int oldCount = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    const bool atEnd = ShowsItsEnd(list);
    const int count = static_cast<int>(state.rows.size());
    // Painting stays off until the matching TRUE below. A return in between would leave the list
    // frozen on screen.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    // From the bottom up, so the remaining indexes hold: going from 5 rows to 3 deletes row 4,
    // then row 3.
    for (int r = oldCount - 1; r >= count; --r) SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(r), 0);
    for (int r = oldCount; r < count; ++r) {
        LVITEMW item{};
        item.iItem = r;
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    for (int r = 0; r < count; ++r) {
        const auto& row = state.rows[static_cast<std::size_t>(r)];
        const bool known = r < oldCount && static_cast<std::size_t>(r) < before.size();
        for (std::size_t c = 0; c < state.columns.size(); ++c) {
            // A row shorter than the columns has blank cells at its end. If {"a", "b"} becomes
            // {"a"}, the second cell compares "b" with an empty text and is cleared.
            const std::string text = c < row.size() ? row[c] : std::string();
            // For an unknown row this only gives the reference something to bind to; the test
            // below does not read it.
            const auto& old = known ? before[static_cast<std::size_t>(r)] : row;
            if (!known || (c < old.size() ? old[c] : std::string()) != text)
                SetCell(list, r, static_cast<int>(c), text);
        }
    }
    ApplySelection(list, state.selection, count);
    // Uses the position noted before rows were added or removed, and runs after the selection so
    // that the tail has the last word.
    if ((state.flags & ui::kFollowTail) && atEnd && count > 0)
        SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(count - 1), FALSE);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    // What changed while redraw was off has not been painted, so the whole list is marked for
    // painting.
    InvalidateRect(list, nullptr, TRUE);
}

void ApplyContent(HWND control, const ui::ControlState& state, const ui::ControlState* shown) {
    switch (state.kind) {
        case ui::ControlKind::Edit: SetFieldText(control, state); break;
        case ui::ControlKind::Static:
        case ui::ControlKind::Button:
        case ui::ControlKind::DefaultButton:
        case ui::ControlKind::GroupBox: SetTextIfDifferent(control, state.text); break;
        case ui::ControlKind::Radio:
        case ui::ControlKind::Check:
            SetTextIfDifferent(control, state.text);
            if ((SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) != state.checked)
                SendMessageW(control, BM_SETCHECK, state.checked ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case ui::ControlKind::ComboList:
        case ui::ControlKind::ComboEdit: ApplyCombo(control, state); break;
        case ui::ControlKind::ListView:
            // Columns come first, since the cells written by ApplyRows need their columns to
            // exist.
            ApplyColumns(control, state, shown);
            if (state.flags & ui::kSourcedRows)
                ApplySourcedRows(control, state, shown);
            else
                ApplyRows(control, state, shown);
            break;
        case ui::ControlKind::Progress:
            // The range goes before the position, which the bar limits to its current range. A
            // maximum below the minimum is raised to it, so 0 to -1 becomes 0 to 0.
            SendMessageW(control, PBM_SETRANGE32, static_cast<WPARAM>(state.range.min),
                         std::max(state.range.min, state.range.max));
            SendMessageW(control, PBM_SETPOS, static_cast<WPARAM>(state.range.position), 0);
            break;
        case ui::ControlKind::ScrollBar: {
            // SIF_DISABLENOSCROLL greys the bar when there is nothing to scroll instead of hiding
            // it. A negative page becomes 0, because as an unsigned value -1 would be a huge page.
            SCROLLINFO info{sizeof info,
                            SIF_ALL | SIF_DISABLENOSCROLL,
                            state.range.min,
                            state.range.max,
                            static_cast<UINT>(std::max(state.range.page, 0)),
                            state.range.position,
                            0};
            SetScrollInfo(control, SB_CTL, &info, TRUE);
            break;
        }
        case ui::ControlKind::IpAddress: SetIpAddressText(control, state.text); break;
        case ui::ControlKind::BlackFrame:
        case ui::ControlKind::Picture:
            // Only asks for a repaint: the picture itself is drawn when the dialog gets
            // WM_DRAWITEM.
            if (!shown || !SameImage(shown->image, state.image)) InvalidateRect(control, nullptr, FALSE);
            break;
    }
    // The window's own style bit is the current value here, as EM_SETREADONLY keeps ES_READONLY up
    // to date.
    if (state.kind == ui::ControlKind::Edit &&
        (state.flags & ui::kReadOnly) != ((GetWindowLongW(control, GWL_STYLE) & ES_READONLY) ? ui::kReadOnly : 0u))
        SendMessageW(control, EM_SETREADONLY, (state.flags & ui::kReadOnly) ? TRUE : FALSE, 0);
}

}  // namespace

// Used both for template items in DialogBlob and for CreateControl, so a control gets the same
// class and styles either way.
ControlClass ControlClassOf(ui::ControlKind kind, unsigned flags) {
    ControlClass cls = KindClass(kind, flags);
    if (flags & ui::kGroupStart) cls.style |= WS_GROUP;
    return cls;
}

// The window is made without WS_VISIBLE, so it stays hidden until ApplyControlState shows it.
// Returns null when Windows cannot make it.
HWND CreateControl(HWND dialog, const ui::ControlState& state, HFONT font) {
    const ControlClass cls = ControlClassOf(state.kind, state.flags);
    const ui::Rect rect = ImageControlRect(state);
    HWND control = CreateWindowExW(cls.exStyle, cls.name, Wide(state.text).c_str(), WS_CHILD | cls.style, rect.left,
                                   rect.top, rect.Width(), rect.Height(), dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(state.id)), nullptr, nullptr);
    // A new control starts with the system font; the dialog manager sets the font only on controls
    // from the template.
    if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void ApplyControlState(HWND control, const ui::ControlState& state, const ui::ControlState* shown) {
    if (!control) return;
    ApplyContent(control, state, shown);
    // A combo box's rectangle includes its open list, so only a move of the model's moves it;
    // a picture grows to its image.
    const ui::Rect rect = ImageControlRect(state);
    // With `shown`, two model rectangles are compared. Without it, the control stands at
    // state.rect, so it moves only if its image needs another size.
    if (shown ? !(ImageControlRect(*shown) == rect) : !(rect == state.rect))
        SetWindowPos(control, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if ((IsWindowEnabled(control) != FALSE) != state.enabled) EnableWindow(control, state.enabled);
    // Its own style, not IsWindowVisible: the dialog itself is hidden while it initialises.
    if (((GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0) != state.visible)
        ShowWindow(control, state.visible ? SW_SHOWNA : SW_HIDE);
}

std::string WindowText(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // Cut to the number of characters actually copied, because the length asked for beforehand may
    // be larger than the text.
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), length + 1)));
    return Utf8(text);
}

}  // namespace kalvio::win32ui
