#include "ui/win32/DialogWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <optional>

#include "platform/win32/Wide.h"
#include "ui/win32/ControlWindow.h"
#include "ui/win32/DialogBlob.h"
#include "ui/win32/ImagePaint.h"
#include "ui/win32/IpAddressField.h"
#include "ui/win32/MenuBar.h"

namespace kalvio::win32ui {
namespace {

constexpr UINT kSyncMessage = WM_APP + 1;
constexpr UINT kRepaintMessage = WM_APP + 2;

std::optional<ui::ScrollRequest> ScrollRequestOf(int request) {
    switch (request) {
        case SB_LINELEFT: return ui::ScrollRequest::LineLeft;
        case SB_LINERIGHT: return ui::ScrollRequest::LineRight;
        case SB_PAGELEFT: return ui::ScrollRequest::PageLeft;
        case SB_PAGERIGHT: return ui::ScrollRequest::PageRight;
        case SB_THUMBPOSITION: return ui::ScrollRequest::ThumbPosition;
        case SB_THUMBTRACK: return ui::ScrollRequest::ThumbTrack;
        case SB_LEFT: return ui::ScrollRequest::Left;
        case SB_RIGHT: return ui::ScrollRequest::Right;
        case SB_ENDSCROLL: return ui::ScrollRequest::EndScroll;
        default: return std::nullopt;
    }
}

// The control a window belongs to: itself, or the control whose part it is (a combo
// box's edit field).
HWND ControlOf(HWND dialog, HWND window) {
    while (window && GetParent(window) != dialog) window = GetParent(window);
    return window;
}

bool IsComboDropped(HWND control) {
    wchar_t name[16] = {};
    GetClassNameW(control, name, 16);
    return lstrcmpiW(name, L"ComboBox") == 0 && SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0);
}

}  // namespace

DialogWindow::DialogWindow(ui::Dialog& dialog) : ui::RendererWindow(dialog) {}

DialogWindow::~DialogWindow() {
    Detach();
    if (!hwnd_) return;
    SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
    DestroyWindow(hwnd_);
    for (HICON icon : {bigIcon_, smallIcon_})
        if (icon) DestroyIcon(icon);
}

bool DialogWindow::Create(HWND owner, DWORD& error) {
    owner_ = owner;
    const std::vector<std::uint32_t> blob = DialogBlob(Model().Template());
    HWND made = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(blob.data()),
                                           owner, &DialogWindow::Procedure, reinterpret_cast<LPARAM>(this));
    error = made ? 0 : GetLastError();
    return made != nullptr;
}

void DialogWindow::Run() {
    // An owner disabled already (by a box or dialog of its own) stays so afterwards.
    const bool disablesOwner = !done_ && owner_ && IsWindowEnabled(owner_);
    if (!done_) {
        if (disablesOwner) EnableWindow(owner_, FALSE);
        ShowWindow(hwnd_, SW_SHOW);
        SetForegroundWindow(hwnd_);
        ReportGeometry();
    }
    while (!done_) {
        MSG message;
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // The program is quitting: the outer loop sees it too.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got < 0) break;
        Dispatch(message);
    }
    // The owner is enabled before this window goes, so it gets the activation back.
    if (disablesOwner) EnableWindow(owner_, TRUE);
}

void DialogWindow::Dispatch(MSG& message) {
    if (KeyToModel(message)) return;
    if (!IsDialogMessageW(hwnd_, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    NoteFocus();
}

void DialogWindow::PostRepaint(HWND window) { PostMessageW(window, kRepaintMessage, 0, 0); }

INT_PTR CALLBACK DialogWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<DialogWindow*>(lParam);
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        self->hwnd_ = hwnd;
        return self->Init();
    }
    auto* self = reinterpret_cast<DialogWindow*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    return self ? self->OnMessage(message, wParam, lParam) : FALSE;
}

INT_PTR DialogWindow::Init() {
    ui::Dialog& dialog = Model();
    // The dialog manager makes the controls in template order, the first on top.
    for (HWND c = GetWindow(hwnd_, GW_CHILD); c && controls_.size() < dialog.Template().controls.size();
         c = GetWindow(c, GW_HWNDNEXT)) {
        controls_.push_back(c);
        ids_.push_back(dialog.Template().controls[controls_.size() - 1].id);
    }
    menu_ = CreateMenuBar(dialog.Menu());
    if (menu_) {
        SetMenu(hwnd_, menu_);
        // The bar takes its height from the client area the template sized; given back.
        ApplyClientSize(dialog.ClientRect());
    }
    Attach(controls_.size());
    dialog.DeliverInit();
    Sync();
    // With a focus of the model's own, the dialog manager must not move it to the first field.
    return dialog.Focus() == ui::kStaticId ? TRUE : FALSE;
}

INT_PTR DialogWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kSyncMessage:
            syncPosted_.store(false);
            Sync();
            return TRUE;
        case kRepaintMessage: Repaint(); return TRUE;
        case WM_COMMAND:
            if (lParam) {
                // A field taking the focus says so here (EN_SETFOCUS, CBN_SETFOCUS): the model
                // learns of it before the command that follows is handled.
                NoteFocus();
                OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            } else if (HIWORD(wParam) == 0) {
                MenuChosen(LOWORD(wParam));
            }
            return TRUE;
        case WM_SYSCOMMAND: {
            const int command = SystemMenuCommand(Model().SystemMenuItems(), wParam);
            if (command == 0) return FALSE;
            MenuChosen(command);
            return TRUE;
        }
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            const int index = IndexOf(item.hwndItem);
            if (index < 0) return FALSE;
            PaintImageControl(item.hDC, item.rcItem, Shown(static_cast<std::size_t>(index)));
            return TRUE;
        }
        case WM_NOTIFY:
            NoteFocus();
            OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
            return FALSE;
        case WM_HSCROLL:
            if (lParam) OnScroll(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
            return TRUE;
        case WM_TIMER: TimerFired(static_cast<int>(wParam)); return TRUE;
        case WM_CLOSE:
            // Only the dialog ends itself; the close box asks it to.
            CloseAsked();
            return TRUE;
        case WM_LBUTTONDBLCLK: DoubleClicked(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return TRUE;
        case WM_MOVE: ReportGeometry(); return FALSE;
        default: return FALSE;
    }
}

bool DialogWindow::KeyToModel(const MSG& message) {
    if (message.message != WM_KEYDOWN || (message.wParam != VK_ESCAPE && message.wParam != VK_RETURN)) return false;
    if (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd)) return false;
    // An open drop-down list and a multi-line field take these keys themselves.
    HWND focused = ControlOf(hwnd_, GetFocus());
    if (focused && IsComboDropped(focused)) return false;
    const int index = IndexOf(focused);
    if (message.wParam == VK_RETURN && index >= 0 && (GetWindowLongW(focused, GWL_STYLE) & ES_WANTRETURN) &&
        Model().KindOf(ids_[static_cast<std::size_t>(index)]) == ui::ControlKind::Edit)
        return false;
    NoteFocus();
    // Bit 30: the key was down already, a repeat of the keyboard's.
    const bool repeat = (message.lParam & (LPARAM{1} << 30)) != 0;
    if (message.wParam == VK_ESCAPE)
        Escape(repeat);
    else
        Enter(repeat);
    return true;
}

void DialogWindow::OnCommand(HWND from, int code) {
    const int index = IndexOf(from);
    if (index < 0) return;
    const int id = ids_[static_cast<std::size_t>(index)];
    switch (Model().KindOf(id)) {
        case ui::ControlKind::Button:
        case ui::ControlKind::DefaultButton:
        case ui::ControlKind::Radio:
        case ui::ControlKind::Check:
            if (code == BN_CLICKED) Clicked(id);
            break;
        case ui::ControlKind::Edit:
            if (code == EN_CHANGE) Typed(id, WindowText(from));
            break;
        case ui::ControlKind::IpAddress:
            if (code == EN_CHANGE) Typed(id, IpAddressText(from));
            break;
        case ui::ControlKind::ComboList:
        case ui::ControlKind::ComboEdit:
            if (code == CBN_SELCHANGE)
                Picked(id, static_cast<int>(SendMessageW(from, CB_GETCURSEL, 0, 0)));
            else if (code == CBN_EDITCHANGE)
                Typed(id, WindowText(from));
            break;
        default: break;
    }
}

void DialogWindow::OnNotify(const NMHDR& header) {
    const int index = IndexOf(header.hwndFrom);
    if (index < 0) return;
    if (header.code == LVN_GETDISPINFOW) return FillCell(static_cast<std::size_t>(index), header);
    if (header.code != LVN_ITEMCHANGED) return;
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    if (!(change.uChanged & LVIF_STATE) || !((change.uOldState ^ change.uNewState) & LVIS_SELECTED)) return;
    const int selected =
        static_cast<int>(SendMessageW(header.hwndFrom, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    Picked(ids_[static_cast<std::size_t>(index)], selected);
}

void DialogWindow::FillCell(std::size_t index, const NMHDR& header) {
    LVITEMW& item = const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header)).item;
    const ui::ControlState& shown = Shown(index);
    if (!(item.mask & LVIF_TEXT) || !shown.source || item.iItem < 0 ||
        static_cast<std::size_t>(item.iItem) >= shown.source->Count())
        return;
    const std::vector<std::string> cells = shown.source->Cells(static_cast<std::size_t>(item.iItem));
    const auto column = static_cast<std::size_t>(item.iSubItem);
    const std::wstring text = platform::win32::Wide(column < cells.size() ? cells[column] : std::string());
    lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
}

void DialogWindow::OnScroll(HWND from, int request) {
    const int index = IndexOf(from);
    const auto scroll = ScrollRequestOf(request);
    if (index < 0 || !scroll) return;
    SCROLLINFO info{sizeof info, SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(from, SB_CTL, &info);
    const int position = *scroll == ui::ScrollRequest::ThumbTrack ? info.nTrackPos : info.nPos;
    Scrolled(ids_[static_cast<std::size_t>(index)], *scroll, position);
}

void DialogWindow::ScheduleSync() {
    // Any thread; one sync in the queue at a time, never waiting for the window.
    if (!syncPosted_.exchange(true) && !PostMessageW(hwnd_, kSyncMessage, 0, 0)) syncPosted_.store(false);
}

void DialogWindow::Close(int) { done_ = true; }

void DialogWindow::AddControl(std::size_t, const ui::ControlState& state) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
    HWND control = CreateControl(hwnd_, state, font);
    controls_.push_back(control);
    ids_.push_back(state.id);
    // After the controls made before it: the dialog manager's Tab follows this order, and
    // it must be the model's, row after row.
    SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void DialogWindow::ApplyControl(std::size_t index, const ui::ControlState& state, const ui::ControlState* shown) {
    ApplyControlState(controls_[index], state, shown);
    // The address control keeps only what it can show; the model reads what it shows.
    if (state.kind == ui::ControlKind::IpAddress) {
        const std::string held = IpAddressText(controls_[index]);
        if (held != state.text) Model().UserTyped(state.id, held);
    }
}

bool DialogWindow::HoldsFocus(std::size_t index) const { return ControlOf(hwnd_, GetFocus()) == controls_[index]; }

void DialogWindow::ParkFocus() {
    // Nowhere, as Windows leaves the focus of a control it greys; the keyboard then acts
    // on nothing until the control is back.
    SetFocus(nullptr);
}

bool DialogWindow::FocusParked() const { return GetFocus() == nullptr; }

void DialogWindow::FocusControl(std::size_t index) {
    SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(controls_[index]), TRUE);
}

void DialogWindow::ApplyClientSize(ui::Rect client) {
    RECT frame{0, 0, client.Width(), client.Height()};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)), GetMenu(hwnd_) != nullptr,
                       static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE)));
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wraps onto a second row is taller than the frame reckoned with.
    RECT got;
    GetClientRect(hwnd_, &got);
    const int shortBy = client.Height() - got.bottom;
    if (shortBy != 0)
        SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + shortBy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    KeepOnWorkArea();
}

void DialogWindow::KeepOnWorkArea() {
    // A dialog that grew past its monitor's work area moves back onto it, its top-left
    // corner last, so the caption stays within reach.
    RECT frame;
    GetWindowRect(hwnd_, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT& work = monitor.rcWork;
    const LONG left = std::max(work.left, std::min(frame.left, work.right - (frame.right - frame.left)));
    const LONG top = std::max(work.top, std::min(frame.top, work.bottom - (frame.bottom - frame.top)));
    if (left == frame.left && top == frame.top) return;
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DialogWindow::ApplyCaption(const std::string& caption) {
    SetWindowTextW(hwnd_, platform::win32::Wide(caption).c_str());
}

void DialogWindow::ApplyIcon(const ui::Image& icon) {
    for (auto [which, metric] : {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
        HICON made = CreateIconFrom(icon, GetSystemMetrics(metric));
        HICON& kept = which == ICON_BIG ? bigIcon_ : smallIcon_;
        SendMessageW(hwnd_, WM_SETICON, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(made));
        // The window does not own the icons it is given.
        if (kept) DestroyIcon(kept);
        kept = made;
    }
}

void DialogWindow::ApplyMenu() {
    if (menu_) {
        ApplyMenuGreying(menu_, Model());
        DrawMenuBar(hwnd_);
    }
    AppendSystemMenuItems(hwnd_, Model().SystemMenuItems());
}

void DialogWindow::ApplyPlacement(ui::Point screen) {
    RECT frame;
    GetWindowRect(hwnd_, &frame);
    if (frame.left == screen.x && frame.top == screen.y) return;
    SetWindowPos(hwnd_, HWND_TOP, screen.x, screen.y, 0, 0, SWP_NOSIZE);
}

void DialogWindow::StartTimer(int timerId, int periodMs) {
    SetTimer(hwnd_, static_cast<UINT_PTR>(timerId), static_cast<UINT>(periodMs), nullptr);
}

void DialogWindow::StopTimer(int timerId) { KillTimer(hwnd_, static_cast<UINT_PTR>(timerId)); }

void DialogWindow::ReportGeometry() {
    RECT frame;
    GetWindowRect(hwnd_, &frame);
    POINT client{0, 0};
    ClientToScreen(hwnd_, &client);
    Model().NoteWindowGeometry({frame.left, frame.top}, {client.x - frame.left, client.y - frame.top});
}

void DialogWindow::NoteFocus() {
    const int index = IndexOf(ControlOf(hwnd_, GetFocus()));
    if (index >= 0 && ids_[static_cast<std::size_t>(index)] != ui::kStaticId)
        Focused(ids_[static_cast<std::size_t>(index)]);
}

int DialogWindow::IndexOf(HWND control) const {
    if (!control) return -1;
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i] == control) return static_cast<int>(i);
    return -1;
}

}  // namespace kalvio::win32ui
