// Each kind of message box in Windows' own boxes: a failure under the warning sign, a
// change the unit or the disk confirmed under the information sign, a question under
// the question mark (the Qt renderer's test checks the same).
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "NativeUser.h"
#include "platform/MessageSink.h"
#include "ui/ResourceProvider.h"
#include "platform/win32/Wide.h"
#include "ui/win32/Win32Backend.h"

namespace kalvio::test {
namespace {

// The picture a message box shows: its one static control that holds an icon.
HICON IconOf(HWND box) {
    HICON icon = nullptr;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM found) {
            if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) return TRUE;
            *reinterpret_cast<HICON*>(found) = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&icon));
    return icon;
}

TEST(NativeMessages, EachKindCarriesItsOwnSign) {
    win32ui::Win32Backend backend;
    struct Case {
        const char* name;
        std::function<void()> show;
        LPCSTR icon;
    };
    const Case cases[] = {
        {"failure", [] { platform::ShowMessage("Данные не записаны"); }, IDI_WARNING},
        {"confirmed", [] { platform::ShowInformation("Данные записаны"); }, IDI_INFORMATION},
        {"question", [] { platform::ShowMessage("Записать настройки?", platform::MessageButtons::OkCancel); },
         IDI_QUESTION},
    };
    const std::wstring title = platform::win32::Wide(ui::ApplicationTitle());
    const auto findBox = [&title] { return FindWindowW(L"#32770", title.c_str()); };
    for (const Case& c : cases) {
        // Asked off the window thread, as a worker asks: the box is the asker's own.
        std::thread asker(c.show);
        // The box is looked for anew each time: one found as soon as Wine made it may not
        // show its sign yet.
        const HICON sign = LoadIconA(nullptr, c.icon);
        HWND box = nullptr;
        EXPECT_TRUE(WaitFor([&] { return (box = findBox()) != nullptr && IconOf(box) == sign; })) << c.name;
        if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
        asker.join();
        // The next case must not find this box on its way out.
        EXPECT_TRUE(WaitFor([&] { return findBox() == nullptr; })) << c.name;
    }
}

}  // namespace
}  // namespace kalvio::test
