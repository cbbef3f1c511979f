// The consoles' templates in native windows: the window menu chosen with the keyboard
// (the menu bar is in the renderer suite, tests/typing), pictures and lamps drawn from the model's images,
// double-clicks on the panel's cells, and the IP address control typed into.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "NativeRun.h"
#include "Console.h"
#include "NativeUser.h"
#include "WindowShot.h"
#include "ui/PngFile.h"
#include "ui/win32/Win32Backend.h"
#include "resources/Resources.h"
#include "resources/ids/ConnectionIds.h"
#include "resources/ids/IndicatorConsoleIds.h"
#include "resources/ids/SensorConsoleIds.h"
#include "resources/ids/SharedIds.h"
#include "resources/ids/UnitStateIds.h"

namespace kalvio::test {
namespace {

namespace ind = ids::indicator_console;
namespace sen = ids::sensor_console;

using renderer::Console;
constexpr int kAboutCommand = Console::kAboutCommand;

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

// Watch mode in the native window: stale values greyed and the link line under the
// graph, as the Qt pictures show them. The picture goes beside the test program.
TEST(NativeWatch, StaleValuesAreGreyedWithTheLinkLineBelowTheGraph) {
    win32ui::Win32Backend backend;
    Console console(sen::kTemplate);
    for (int id : {sen::kThreshold1Field, sen::kThreshold2Field, sen::kConcentrationField, sen::kStateLine}) {
        console.SetText(id, id == sen::kStateLine ? "Концентрация превышает первый порог" : "23.31");
        console.Enable(id, false);
    }
    console.SetText(sen::kLinkLine,
                    "Наблюдение: значения устарели, последнее чтение в 22:10:07. Сбой в 22:10:09: Прибор не "
                    "ответил. Прибор не отвечает: проверьте номер блока и скорость (\"Соединить...\") или \"Поиск "
                    "устройств...\".");
    RunNative(console, [&](HWND window) {
        const ui::Image shot = WindowShot(window);
        EXPECT_EQ(ui::SavePng(shot, "sensor-console-watch-stale-native.png"), 0);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, sen::kConcentrationField)));
        console.EndDialog(ui::kIdCancel);
    });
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

// Where the image's own drawing (what is not its background) lies, as [left, right) and
// [top, bottom) of the image's pixels.
ui::Rect Drawn(const ui::Image& image, const std::function<bool(int, int)>& drawnAt) {
    ui::Rect box{image.Width(), image.Height(), 0, 0};
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (drawnAt(x, y))
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
    return box;
}

// The window's picture inside control `control`, at its client area.
ui::Image ShownIn(HWND window, HWND control) {
    const ui::Image shot = WindowShot(window);
    RECT frame, area;
    GetWindowRect(window, &frame);
    GetClientRect(control, &area);
    MapWindowPoints(control, HWND_DESKTOP, reinterpret_cast<POINT*>(&area), 2);
    ui::Image shown(area.right - area.left, area.bottom - area.top, {0, 0, 0});
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x)
            shown.SetPixel(x, y, shot.Pixel(area.left - frame.left + x, area.top - frame.top + y));
    return shown;
}

// A bitmap grows with the screen's resolution, as the dialog units and the text around
// it do: every template's pictures (the About picture, the legend strokes) and a lamp
// the model sets. What the bitmap draws shows where its own pixels, scaled, put it.
TEST(NativeImages, BitmapsGrowWithTheResolution) {
    HDC screen = GetDC(nullptr);
    const double scale = std::max(96, GetDeviceCaps(screen, LOGPIXELSY)) / 96.0;
    ReleaseDC(nullptr, screen);
    const auto expectScaled = [scale](HWND window, HWND control, const ui::Image& image) {
        const ui::Rgb background = image.Pixel(0, 0);
        const ui::Rect own = Drawn(image, [&](int x, int y) { return !(image.Pixel(x, y) == background); });
        const ui::Image shown = ShownIn(window, control);
        const ui::Rect seen = Drawn(shown, [&](int x, int y) {
            const ui::Rgb p = shown.Pixel(x, y);
            return std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 24;
        });
        const auto closeTo = [](int got, double want) { return std::abs(got - want) <= 2; };
        EXPECT_TRUE(closeTo(seen.left, own.left * scale) && closeTo(seen.top, own.top * scale) &&
                    closeTo(seen.right, own.right * scale) && closeTo(seen.bottom, own.bottom * scale))
            << "drawn at " << seen.left << "," << seen.top << "-" << seen.right << "," << seen.bottom << " for "
            << own.left << "," << own.top << "-" << own.right << "," << own.bottom << " times " << scale;
    };
    win32ui::Win32Backend backend;
    for (int templateId : resources::AllDialogTemplateIds()) {
        Console dialog(templateId);
        const ui::DialogTemplate& t = dialog.Template();
        if (std::none_of(t.controls.begin(), t.controls.end(),
                         [](const ui::ControlTemplate& c) { return c.kind == ui::ControlKind::Picture; }))
            continue;
        SCOPED_TRACE("template " + std::to_string(templateId));
        RunNative(dialog, [&](HWND window) {
            HWND control = GetWindow(window, GW_CHILD);
            for (std::size_t i = 0; i < t.controls.size() && control; ++i, control = GetWindow(control, GW_HWNDNEXT)) {
                if (t.controls[i].kind != ui::ControlKind::Picture) continue;
                SCOPED_TRACE("picture " + std::to_string(t.controls[i].imageId));
                expectScaled(window, control, dialog.ControlAt(i).image);
            }
            dialog.EndDialog(ui::kIdCancel);
        });
    }
    Console state(ids::unit_state::kTemplate);
    const ui::Image lamp = resources::BitmapById(ids::kGreenLampBitmap).CopyOut({0, 0, 20, 20});
    RunNative(state, [&](HWND window) {
        state.SetImage(ids::unit_state::kLinkLostLamp, lamp);
        HWND control = GetDlgItem(window, ids::unit_state::kLinkLostLamp);
        const int centre = static_cast<int>(10 * scale);
        EXPECT_TRUE(WaitFor([&] { return ShownIn(window, control).Pixel(centre, centre) == lamp.Pixel(10, 10); }))
            << "the lamp did not show";
        expectScaled(window, control, lamp);
        state.EndDialog(ui::kIdCancel);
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
