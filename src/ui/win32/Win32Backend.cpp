#include "ui/win32/Win32Backend.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <optional>

#include "ui/Dialog.h"
#include "ui/InputHold.h"
#include "ui/ResourceProvider.h"
#include "platform/win32/Wide.h"
#include "ui/win32/DialogFont.h"
#include "ui/win32/DialogWindow.h"
#include "ui/win32/PathChooser.h"

namespace kalvio::win32ui {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::win32::Wide;

Win32Backend::Win32Backend() : windowThread_(GetCurrentThreadId()) {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                                                         ICC_PROGRESS_CLASS | ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&classes);
}

Win32Backend::~Win32Backend() = default;

ui::BaseUnits Win32Backend::UnitsFor(const ui::DialogTemplate& dialogTemplate) {
    return MeasureBaseUnits(dialogTemplate);
}

int Win32Backend::RunModal(ui::Dialog& dialog) {
    dialog.BeginRun();
    DialogWindow window(dialog);
    HWND owner = windows_.empty() ? GetActiveWindow() : windows_.back()->Handle();
    windows_.push_back(&window);
    DWORD error = 0;
    if (window.Create(owner, error)) {
        top_.store(window.Handle());
        window.Run();
    } else {
        std::fprintf(stderr, "kalvio: the window of dialog %d could not be made: %s\n", dialog.TemplateId(),
                     platform::win32::ErrorText(error).c_str());
        dialog.EndDialog(ui::kIdCancel);
    }
    windows_.pop_back();
    top_.store(windows_.empty() ? nullptr : windows_.back()->Handle());
    dialog.FinishRun();
    return dialog.Result();
}

bool Win32Backend::PumpOnce(std::chrono::milliseconds upTo) {
    // Hand-overs from workers (posted syncs, sent messages), timers, paints and the
    // user's input: input kept back would run the moment the wait ends, as if given then.
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(upTo.count()), QS_ALLINPUT);
        return true;
    }
    if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    if (windows_.empty()) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    } else {
        windows_.back()->Dispatch(message);
    }
    return true;
}

std::optional<std::filesystem::path> Win32Backend::ChoosePath(const ui::PathRequest& request) {
    return ChoosePathIn(windows_.empty() ? nullptr : windows_.back()->Handle(), request);
}

MessageAnswer Win32Backend::Show(const std::string& text, MessageButtons buttons, platform::MessageKind kind) {
    UINT style = buttons == MessageButtons::OkCancel ? MB_OKCANCEL : MB_OK;
    switch (kind) {
        case platform::MessageKind::Warning: style |= MB_ICONWARNING; break;
        case platform::MessageKind::Information: style |= MB_ICONINFORMATION; break;
        case platform::MessageKind::Question: style |= MB_ICONQUESTION; break;
    }
    // On the window thread the box is modal to the innermost dialog; on any other thread
    // it has no owner, as an owner on another thread would tie the two threads' input.
    const bool onWindowThread = GetCurrentThreadId() == windowThread_;
    HWND owner = onWindowThread && !windows_.empty() ? windows_.back()->Handle() : nullptr;
    if (!owner) style |= MB_TOPMOST | MB_SETFOREGROUND;
    // A box without an owner leaves the dialogs usable: their commands are refused while
    // it stands, as behind a box that has one.
    std::optional<ui::InputHold> hold;
    if (!owner) hold.emplace();
    const int pressed = MessageBoxW(owner, Wide(text).c_str(), Wide(ui::ApplicationTitle()).c_str(), style);
    hold.reset();
    // The window the box covered repaints once the handler that asked for it has returned.
    if (HWND top = static_cast<HWND>(top_.load())) DialogWindow::PostRepaint(top);
    return pressed == IDOK ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

}  // namespace kalvio::win32ui
