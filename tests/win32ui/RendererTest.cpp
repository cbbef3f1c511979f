// The dialog model in native windows: real templates made into Windows dialogs, each
// control where the template's dialog units put it, in the shell dialog face; a worker's
// changes and boxes, modal runs and the focus as a dialog appears. What a user types and
// clicks, compared with the scripted backend, is in the renderer suite (tests/typing).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "NativeRun.h"
#include "NativeUser.h"
#include "Recorder.h"
#include "WindowShot.h"
#include "language/Language.h"
#include "platform/MessageSink.h"
#include "ui/PngFile.h"
#include "ui/ResourceProvider.h"
#include "platform/win32/Wide.h"
#include "ui/win32/Win32Backend.h"
#include "resources/Resources.h"
#include "resources/ids/ConnectionIds.h"
#include "resources/ids/ThresholdsIds.h"

namespace kalvio::test {
namespace {

using renderer::Recorder;
namespace th = ids::thresholds;
namespace cn = ids::connection;

// With KALVIO_SHOTS naming a folder: the window's picture there as <template>.png, to be
// looked at, and its controls' client rectangles as <template>.rects, one line a control
// in template order: index, id, left, top, right, bottom.
void KeepShot(HWND window, const std::vector<std::pair<int, RECT>>& rects, int templateId) {
    const char* folder = std::getenv("KALVIO_SHOTS");
    if (!folder || !*folder) return;
    const std::filesystem::path base = std::filesystem::path(folder) / std::to_string(templateId);
    std::filesystem::create_directories(base.parent_path());
    EXPECT_EQ(ui::SavePng(WindowShot(window), base.string() + ".png"), 0);
    std::ofstream out(base.string() + ".rects");
    for (std::size_t i = 0; i < rects.size(); ++i)
        out << i << ' ' << rects[i].first << ' ' << rects[i].second.left << ' ' << rects[i].second.top << ' '
            << rects[i].second.right << ' ' << rects[i].second.bottom << '\n';
}

// Each control of every template where its dialog units put it, in the pixels of the
// units the backend gave the model, which must be the dialog manager's own.
// With KALVIO_LANGUAGE ("en"): the windows in that language, for their pictures.
class ShownLanguage {
public:
    ShownLanguage() {
        if (const char* code = std::getenv("KALVIO_LANGUAGE")) language::SetCurrent(language::FromCode(code));
    }
    ~ShownLanguage() { language::SetCurrent(language::Language::Russian); }
};

TEST(NativeLayout, EveryTemplateIsLaidOutFromItsDialogUnits) {
    const ShownLanguage shown;
    for (int templateId : resources::AllDialogTemplateIds()) {
        SCOPED_TRACE("template " + std::to_string(templateId));
        win32ui::Win32Backend backend;
        Recorder dialog(templateId, {});
        const ui::DialogTemplate& t = dialog.Template();
        RunNative(dialog, [&](HWND window) {
            RECT unit{0, 0, 4, 8};
            MapDialogRect(window, &unit);
            EXPECT_EQ((ui::BaseUnits{unit.right, unit.bottom}), dialog.Units()) << "base units";
            std::vector<std::pair<int, RECT>> placed;
            std::size_t index = 0;
            for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT), ++index) {
                ASSERT_LT(index, t.controls.size()) << "more windows than controls";
                const ui::ControlTemplate& control = t.controls[index];
                EXPECT_EQ(GetDlgCtrlID(c), control.id) << "control " << index;
                RECT r;
                GetWindowRect(c, &r);
                MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&r), 2);
                placed.emplace_back(control.id, r);
                const ui::Rect want =
                    ui::DialogToPixels(dialog.Units(), control.x, control.y, control.width, control.height);
                const bool combo =
                    control.kind == ui::ControlKind::ComboList || control.kind == ui::ControlKind::ComboEdit;
                EXPECT_EQ(r.left, want.left) << "control " << control.id << " at " << index;
                EXPECT_EQ(r.top, want.top) << "control " << control.id << " at " << index;
                // A picture may grow to show its bitmap whole, as the system shows one.
                const ui::Image& image = dialog.ControlAt(index).image;
                if (control.kind == ui::ControlKind::Picture && !image.Empty()) {
                    EXPECT_GE(r.right, std::max(want.right, want.left + image.Width())) << "picture " << index;
                    EXPECT_GE(r.bottom, std::max(want.bottom, want.top + image.Height())) << "picture " << index;
                    continue;
                }
                EXPECT_EQ(r.right, want.right) << "control " << control.id << " at " << index;
                // A closed combo box is one line high; its template height is its open list's.
                if (!combo) {
                    EXPECT_EQ(r.bottom, want.bottom) << "control " << control.id << " at " << index;
                }
            }
            EXPECT_EQ(index, t.controls.size()) << "fewer windows than controls";
            RECT client;
            GetClientRect(window, &client);
            EXPECT_EQ((ui::Rect{0, 0, client.right, client.bottom}), dialog.ClientRect());
            KeepShot(window, placed, templateId);
            // Ended from this thread, as a worker ends a dialog.
            dialog.EndDialog(ui::kIdCancel);
        });
    }
}

// Every window asks for the shell's dialog face, which Windows maps to a TrueType face
// with the Cyrillic letters whatever the language for non-Unicode programs (a raster
// face such as "MS Sans Serif" has none outside a Russian system and turns blocky when
// scaled), and its text is drawn in such a face.
TEST(NativeFont, EveryTemplateShowsTheShellDialogFace) {
    for (int templateId : resources::AllDialogTemplateIds()) {
        SCOPED_TRACE("template " + std::to_string(templateId));
        win32ui::Win32Backend backend;
        Recorder dialog(templateId, {});
        RunNative(dialog, [&](HWND window) {
            const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
            LOGFONTW asked{};
            GetObjectW(font, sizeof asked, &asked);
            EXPECT_EQ(platform::win32::Utf8(asked.lfFaceName).rfind("MS Shell Dlg", 0), 0u)
                << "asks for " << platform::win32::Utf8(asked.lfFaceName);
            EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & DS_SHELLFONT, DWORD{DS_SHELLFONT});
            HDC dc = GetDC(window);
            const HGDIOBJ previous = SelectObject(dc, font);
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            WORD glyphs[2] = {};
            GetGlyphIndicesW(dc, L"Жя", 2, glyphs, GGI_MARK_NONEXISTING_GLYPHS);
            wchar_t face[LF_FACESIZE] = {};
            GetTextFaceW(dc, LF_FACESIZE, face);
            SelectObject(dc, previous);
            ReleaseDC(window, dc);
            const std::string name = platform::win32::Utf8(face);
            EXPECT_TRUE(metrics.tmPitchAndFamily & TMPF_TRUETYPE) << name << " is not a TrueType face";
            EXPECT_NE(glyphs[0], 0xFFFF) << name << " has no Cyrillic";
            EXPECT_NE(glyphs[1], 0xFFFF) << name << " has no Cyrillic";
            dialog.EndDialog(ui::kIdCancel);
        });
    }
}

// A worker's changes reach the window through its queue, and a worker's message box
// blocks the worker only: the window still answers while the box is open.
TEST(NativeThreads, AWorkersTextAndMessageBoxLeaveTheWindowResponsive) {
    win32ui::Win32Backend backend;
    Recorder dialog(ids::thresholds::kTemplate, {});
    std::atomic<bool> answered{false};
    RunNative(dialog, [&](HWND window) {
        const NativeUser user(window);
        std::thread worker([&] {
            dialog.SetText(ids::thresholds::kThreshold1Field, "4321");
            platform::ShowMessage("Порог записан");
            answered.store(true);
        });
        EXPECT_TRUE(WaitFor([&] { return GetWindowTextLengthW(user.Control(ids::thresholds::kThreshold1Field)) == 4; }))
            << "the worker's text did not reach the field";
        const DWORD workerThread = [&] {
            HWND box = nullptr;
            WaitFor([&] {
                box = FindWindowW(L"#32770", platform::win32::Wide(ui::ApplicationTitle()).c_str());
                return box != nullptr && box != window;
            });
            return box ? GetWindowThreadProcessId(box, nullptr) : 0;
        }();
        EXPECT_NE(workerThread, 0u) << "no message box";
        EXPECT_NE(workerThread, GetWindowThreadProcessId(window, nullptr)) << "the box is on the window's thread";
        // The window's thread serves a message while the box waits for its answer.
        DWORD_PTR unused = 0;
        EXPECT_NE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &unused), 0);
        EXPECT_FALSE(answered.load());
        HWND box = FindWindowW(L"#32770", platform::win32::Wide(ui::ApplicationTitle()).c_str());
        if (box && box != window) PostMessageW(box, WM_COMMAND, IDOK, 0);
        worker.join();
        EXPECT_TRUE(answered.load());
        user.Click(ids::thresholds::kApply);
    });
    EXPECT_EQ(dialog.Text(ids::thresholds::kThreshold1Field), "4321");
}

// A dialog whose Apply button runs another dialog over it.
class Opener : public ui::Dialog {
public:
    Opener() : Dialog(resources::DialogTemplateById(th::kTemplate)) {}
    int innerResult = 0;

protected:
    void OnCommand(int id) override {
        if (id == th::kCancelButton) return EndDialog(ui::kIdCancel);
        if (id != th::kApply) return;
        Recorder inner(cn::kTemplate, {});
        innerResult = inner.RunModal();
    }
};

// A dialog run from a handler is modal to the one under it: the owner takes no input
// until the inner dialog has closed, and takes it again afterwards.
TEST(NativeThreads, ADialogRunFromAHandlerDisablesItsOwnerUntilItCloses) {
    win32ui::Win32Backend backend;
    Opener outer;
    const int result = RunNative(outer, [&](HWND window) {
        NativeUser(window).ClickLater(th::kApply);
        HWND inner = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            inner = static_cast<HWND>(backend.TopWindow());
            return inner && inner != window && IsWindowVisible(inner);
        })) << "the inner dialog did not open";
        EXPECT_EQ(GetWindow(inner, GW_OWNER), window);
        EXPECT_FALSE(IsWindowEnabled(window));
        NativeUser(inner).Click(cn::kApply);
        EXPECT_TRUE(WaitFor([&] { return backend.TopWindow() == window; }));
        EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(window) != FALSE; })) << "the owner stayed disabled";
        NativeUser(window).Click(th::kCancelButton);
    });
    EXPECT_EQ(outer.innerResult, cn::kApply);
    EXPECT_EQ(result, ui::kIdCancel);
}

// The dialog manager moves the focus as a dialog comes up, and the model hears of it
// after the fact. A button pressed the moment the window is there keeps its focus until
// released: the model's word on a focus the window itself reported never pulls it back.
TEST(NativeFocus, AButtonClickedAsTheDialogAppearsIsNotLost) {
    win32ui::Win32Backend backend;
    for (int round = 0; round < 25; ++round) {
        Recorder dialog(cn::kTemplate, {});
        const int result = RunNative(dialog, [](HWND window) { NativeUser(window).Click(cn::kApply); });
        ASSERT_EQ(result, cn::kApply) << "round " << round;
    }
}

}  // namespace
}  // namespace kalvio::test
