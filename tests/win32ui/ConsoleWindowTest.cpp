// The consoles' templates in native windows: the menu bar and the window menu chosen
// with the keyboard, pictures and lamps drawn from the model's images, double-clicks
// on the panel's cells, and the IP address control typed into.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <mutex>
#include <vector>

#include "NativeRun.h"
#include "NativeUser.h"
#include "WindowShot.h"
#include "platform/win32ui/Win32Backend.h"
#include "resources/Resources.h"
#include "resources/ids/ConnectionIds.h"
#include "resources/ids/IndicatorConsoleIds.h"
#include "resources/ids/SensorConsoleIds.h"
#include "resources/ids/SharedIds.h"

namespace kalvio::test {
namespace {

namespace ind = ids::indicator_console;
namespace sen = ids::sensor_console;

constexpr int kAboutCommand = 16;  // a window-menu command, as the indicator console adds

// A console's template with no logic of its own: keeps the commands and double-clicks it
// is given; Escape and the close box do not end it, the test does.
class Console : public ui::Dialog {
public:
    explicit Console(int templateId) : Dialog(resources::DialogTemplateById(templateId)) {}

    std::vector<int> Commands() const {
        std::lock_guard lock(mutex_);
        return commands_;
    }
    std::vector<ui::Point> DoubleClicks() const {
        std::lock_guard lock(mutex_);
        return doubleClicks_;
    }

protected:
    void OnInitDialog() override {
        EnableMenuItem(ind::kStop, false);
        AppendSystemMenuItem(kAboutCommand, "О программе...");
    }
    void OnCommand(int id) override {
        std::lock_guard lock(mutex_);
        commands_.push_back(id);
    }
    void OnCancel() override {}
    void OnDoubleClick(int x, int y) override {
        std::lock_guard lock(mutex_);
        doubleClicks_.push_back({x, y});
    }

private:
    mutable std::mutex mutex_;
    std::vector<int> commands_;
    std::vector<ui::Point> doubleClicks_;
};

bool Greyed(HWND window, int command) {
    return (GetMenuState(GetMenu(window), static_cast<UINT>(command), MF_BYCOMMAND) & MF_GRAYED) != 0;
}

TEST(NativeMenus, AChosenItemReachesTheDialogOnceAndAGreyedOneOnlyOnceTheModelUngreysIt) {
    win32ui::Win32Backend backend;
    Console console(ind::kTemplate);
    RunNative(console, [&](HWND window) {
        const NativeUser user(window);
        ASSERT_NE(GetMenu(window), nullptr) << "no menu bar";
        user.ChooseMenuItem(ind::kStart);
        EXPECT_TRUE(WaitFor([&] { return !console.Commands().empty(); })) << "the chosen item did not arrive";
        EXPECT_EQ(console.Commands(), std::vector<int>{ind::kStart});

        EXPECT_TRUE(Greyed(window, ind::kStop));
        user.ChooseMenuItem(ind::kStop);
        user.CloseMenus();
        EXPECT_EQ(console.Commands(), std::vector<int>{ind::kStart}) << "a greyed item was chosen";

        // Ungreyed from another thread, as a worker does.
        console.EnableMenuItem(ind::kStop, true);
        EXPECT_TRUE(WaitFor([&] { return !Greyed(window, ind::kStop); })) << "the item stayed greyed";
        user.ChooseMenuItem(ind::kStop);
        EXPECT_TRUE(WaitFor([&] { return console.Commands().size() == 2; }));
        EXPECT_EQ(console.Commands(), (std::vector<int>{ind::kStart, ind::kStop}));
        console.EndDialog(ui::kIdCancel);
    });
}

TEST(NativeMenus, TheWindowMenusOwnItemReachesTheDialog) {
    win32ui::Win32Backend backend;
    Console console(ind::kTemplate);
    RunNative(console, [&](HWND window) {
        NativeUser(window).ChooseLastSystemMenuItem();
        EXPECT_TRUE(WaitFor([&] { return !console.Commands().empty(); })) << "the item did not arrive";
        EXPECT_EQ(console.Commands(), std::vector<int>{kAboutCommand});
        console.EndDialog(ui::kIdCancel);
    });
}

// The menu bar sits above the client area the template sized: the controls keep the
// pixels the model gives them.
TEST(NativeMenus, TheMenuBarLeavesTheTemplatesClientArea) {
    for (int templateId : {ind::kTemplate, sen::kTemplate}) {
        SCOPED_TRACE("template " + std::to_string(templateId));
        win32ui::Win32Backend backend;
        Console console(templateId);
        RunNative(console, [&](HWND window) {
            RECT client;
            GetClientRect(window, &client);
            EXPECT_EQ((ui::Rect{0, 0, client.right, client.bottom}), console.ClientRect());
            console.EndDialog(ui::kIdCancel);
        });
    }
}

// What the window shows at client pixel (x, y).
ui::Rgb ShownAt(HWND window, int x, int y) {
    const ui::Image shot = WindowShot(window);
    RECT frame;
    GetWindowRect(window, &frame);
    POINT client{x, y};
    ClientToScreen(window, &client);
    return shot.Pixel(client.x - frame.left, client.y - frame.top);
}

TEST(NativeImages, AnImageTheModelSetsShowsInTheWindowAndAFrameWithoutOneIsBlack) {
    win32ui::Win32Backend backend;
    Console console(sen::kTemplate);
    RunNative(console, [&](HWND window) {
        const ui::Rect graph = console.ControlRect(sen::kGraphPlaceholder);
        ui::Image picture(graph.Width(), graph.Height(), {20, 200, 40});
        picture.Fill({0, 0, graph.Width(), 4}, {230, 10, 60});
        // Set from another thread, as the polling worker draws the graph.
        console.SetImage(sen::kGraphPlaceholder, picture);
        EXPECT_TRUE(WaitFor([&] {
            return ShownAt(window, graph.left + graph.Width() / 2, graph.top + graph.Height() / 2) ==
                   ui::Rgb{20, 200, 40};
        })) << "the image did not show";
        EXPECT_EQ(ShownAt(window, graph.left + 5, graph.top + 1), (ui::Rgb{230, 10, 60}));
        console.EndDialog(ui::kIdCancel);
    });
    Console panel(ind::kTemplate);
    RunNative(panel, [&](HWND window) {
        const ui::Rect lamp = panel.ControlRect(ind::Cell(2).lamp);
        EXPECT_EQ(ShownAt(window, lamp.left, lamp.top + lamp.Height() / 2), (ui::Rgb{0, 0, 0})) << "no frame";
        panel.EndDialog(ui::kIdCancel);
    });
}

TEST(NativeImages, ADoubleClickOnACellReachesTheDialogAtItsClientCoordinates) {
    win32ui::Win32Backend backend;
    Console console(ind::kTemplate);
    RunNative(console, [&](HWND window) {
        const ui::Rect lamp = console.ControlRect(ind::Cell(3).lamp);
        const ui::Point centre{lamp.left + lamp.Width() / 2, lamp.top + lamp.Height() / 2};
        NativeUser(window).DoubleClickAt(centre.x, centre.y);
        EXPECT_TRUE(WaitFor([&] { return !console.DoubleClicks().empty(); })) << "no double-click arrived";
        EXPECT_EQ(console.DoubleClicks(), std::vector<ui::Point>{centre});
        console.EndDialog(ui::kIdCancel);
    });
}

TEST(NativeImages, TheWindowHasTheModelsIcon) {
    win32ui::Win32Backend backend;
    Console console(ind::kTemplate);
    console.SetIcon(resources::IconById(ids::kProgramIcon));
    RunNative(console, [&](HWND window) {
        EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
        EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
        console.EndDialog(ui::kIdCancel);
    });
}

// The address the model holds shows in the control's four fields, as the control keeps
// them, and the model reads what the control shows; what the user types there is the
// model's text, as an edit's would be.
TEST(NativeIpAddress, TheModelsAddressShowsAndATypedOneIsRead) {
    struct Case {
        const char* model;
        DWORD shown;  // 0 for all fields blank
        const char* read;
    };
    const Case cases[] = {
        {"10.0.0.7", MAKEIPADDRESS(10, 0, 0, 7), "10.0.0.7"},
        {"192.168.001.010", MAKEIPADDRESS(192, 168, 1, 10), "192.168.1.10"},
        {"10.0.0.300", MAKEIPADDRESS(10, 0, 0, 255), "10.0.0.255"},
        {"", 0, ""},
    };
    win32ui::Win32Backend backend;
    Console dialog(ids::connection::kTemplate);
    RunNative(dialog, [&](HWND window) {
        const NativeUser user(window);
        HWND control = user.Control(ids::connection::kAddressField);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.model);
            dialog.SetText(ids::connection::kAddressField, c.model);
            EXPECT_TRUE(WaitFor([&] {
                if (c.shown == 0) return SendMessageW(control, IPM_ISBLANK, 0, 0) != 0;
                DWORD address = 0;
                return SendMessageW(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)) == 4 &&
                       address == c.shown;
            })) << "the control does not show it";
            EXPECT_TRUE(WaitFor([&] { return dialog.Text(ids::connection::kAddressField) == c.read; }))
                << "the model reads " << dialog.Text(ids::connection::kAddressField);
        }
        // The first field, clicked into.
        HWND first = nullptr;
        RECT leftmost{};
        for (HWND field = GetWindow(control, GW_CHILD); field; field = GetWindow(field, GW_HWNDNEXT)) {
            RECT r;
            GetWindowRect(field, &r);
            if (!first || r.left < leftmost.left) first = field, leftmost = r;
        }
        ASSERT_NE(first, nullptr);
        // Typed whole, and typed halfway: the blank fields stay blank, never zeros.
        for (auto [typed, read] : {std::pair{"192.168.5.20", "192.168.5.20"}, std::pair{"10.1", "10.1.."}}) {
            dialog.SetText(ids::connection::kAddressField, "");
            WaitFor([&] { return SendMessageW(control, IPM_ISBLANK, 0, 0) != 0; });
            SendMessageW(first, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
            SendMessageW(first, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
            user.Type(typed);
            EXPECT_EQ(dialog.Text(ids::connection::kAddressField), read);
        }
        dialog.EndDialog(ui::kIdCancel);
    });
}

}  // namespace
}  // namespace kalvio::test
