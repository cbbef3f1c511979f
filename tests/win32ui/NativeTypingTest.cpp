// What a user does to the native windows of every dialog with more than one field or a
// drop-down list (the table of tests/typing), through the messages Windows delivers: a
// click into each field in turn, the field cleared and typed into from the keyboard, a
// drop-down entry picked with the mouse, one click on the button. Each window must
// receive what was typed where it was typed, and send and store exactly what the same
// input gives through the scripted backend. The units are kalvio-sim programs beside
// Wine, on serial ports the harness links: a fresh one for each run of each case.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "LinkSettings.h"
#include "NativeUser.h"
#include "ScratchSettingsRoot.h"
#include "ScriptedFixture.h"
#include "TypingCases.h"
#include "UnitProgram.h"
#include "link/ComPort.h"
#include "ui/ResourceProvider.h"
#include "platform/win32/Wide.h"
#include "ui/win32/DialogWindow.h"
#include "ui/win32/Win32Backend.h"
#include "resources/Resources.h"

namespace kalvio::test {
namespace {

using std::chrono::seconds;
using typing::Outcome;
using typing::TypingCase;
using typing::Window;

// The model behind a dialog window of the backend's.
ui::Dialog* ModelOf(HWND window) {
    auto* shown = reinterpret_cast<win32ui::DialogWindow*>(GetWindowLongPtrW(window, DWLP_USER));
    return shown ? &shown->Model() : nullptr;
}

// Answers every message box of this process with its default button as it opens,
// recording its text, for as long as it lives.
class BoxAnswerer {
public:
    BoxAnswerer() : watching_([this] { Watch(); }) {}
    ~BoxAnswerer() {
        stop_.store(true);
        watching_.join();
    }
    std::vector<std::string> Texts() {
        const std::lock_guard lock(mutex_);
        return texts_;
    }

private:
    void Watch() {
        while (!stop_.load()) {
            EnumWindows(
                [](HWND window, LPARAM self) {
                    reinterpret_cast<BoxAnswerer*>(self)->Answer(window);
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(this));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // A box is the system's dialog class with the application's title, and no dialog of ours.
    void Answer(HWND window) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (process != GetCurrentProcessId() || !IsWindowVisible(window) || std::wstring(name) != L"#32770" ||
            GetWindowLongPtrW(window, DWLP_USER) != 0 || Title(window) != ui::ApplicationTitle())
            return;
        if (window != seen_) {
            seen_ = window;
            std::string text;
            for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                GetClassNameW(c, name, 16);
                if (std::wstring(name) == L"Static" && GetWindowTextLengthW(c) > 0) text += Title(c);
            }
            const std::lock_guard lock(mutex_);
            texts_.push_back(text);
        }
        const auto button = SendMessageW(window, DM_GETDEFID, 0, 0);
        PostMessageW(window, WM_COMMAND, HIWORD(button) == DC_HASDEFID ? LOWORD(button) : IDOK, 0);
    }

    static std::string Title(HWND window) {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
        return platform::win32::Utf8(text);
    }

    std::atomic<bool> stop_{false};
    HWND seen_ = nullptr;
    std::mutex mutex_;
    std::vector<std::string> texts_;
    std::thread watching_;
};

enum class Pass { Scripted, Native };

// The harness's unit for one run of a case: its serial port in this variable.
std::string UnitVariable(typing::Unit unit, Pass pass) {
    return std::string("KALVIO_TYPING_") + (unit == typing::Unit::Sensor ? "SENSOR" : "INDICATOR") +
           (pass == Pass::Scripted ? "_SCRIPTED" : "_NATIVE");
}

class TypingInNativeWindows : public ScriptedTest, public ::testing::WithParamInterface<TypingCase> {
protected:
    TypingInNativeWindows() { resources::InstallResources(); }

    void SetUp() override {
        const typing::Unit unit = GetParam().unit;
        if (unit == typing::Unit::None) return;
        for (Pass pass : {Pass::Scripted, Pass::Native}) {
            const char* named = std::getenv(UnitVariable(unit, pass).c_str());
            if (!named || !*named) GTEST_SKIP() << "no unit named in " << UnitVariable(unit, pass);
        }
    }

    // Opens the dialog on the pass's own unit and fresh settings; `user` is in place first.
    Outcome RunOnce(Pass pass, const std::function<void(Outcome&)>& user) {
        const TypingCase& c = GetParam();
        const ScratchSettingsRoot settings;
        EXPECT_TRUE(settings.Ready());
        link::RegisterBase = 0;
        if (c.unit == typing::Unit::None) return typing::Run(c, nullptr, user);
        const UnitProgram unit(UnitVariable(c.unit, pass).c_str(), UnitProgram::Line::Serial, {});
        UseSerialLink(unit.Address());
        link::CComPort port;
        port.SetDeviceMode(c.deviceMode);
        EXPECT_EQ(port.Open(), 1) << unit.Address();
        Outcome outcome = typing::Run(c, &port, user);
        port.Close();
        return outcome;
    }

    Outcome Scripted() {
        return RunOnce(Pass::Scripted, [&](Outcome& outcome) { typing::Script(backend, GetParam(), outcome); });
    }

    // The user acts on a thread of its own while the dialogs run on this one; a window
    // the user's steps never get to close fails the test instead of hanging it.
    Outcome InWindows() {
        win32ui::Win32Backend native;
        BoxAnswerer answerer;
        std::atomic<bool> ended{false};
        std::thread acting;
        Outcome outcome = RunOnce(Pass::Native, [&](Outcome& run) {
            acting = std::thread([&] {
                ActInWindows(native, run);
                if (WaitFor([&] { return ended.load(); }, seconds(60))) return;
                ADD_FAILURE() << "a window was still open after the user's steps";
                while (!ended.load()) {
                    if (HWND top = static_cast<HWND>(native.TopWindow()))
                        if (ui::Dialog* model = ModelOf(top)) model->EndDialog(ui::ScriptedBackend::kForcedEnd);
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            });
        });
        ended.store(true);
        if (acting.joinable()) acting.join();
        outcome.messages = answerer.Texts();
        return outcome;
    }

private:
    void ActInWindows(win32ui::Win32Backend& native, Outcome& outcome) {
        HWND previous = nullptr;
        for (const Window& w : GetParam().windows) {
            HWND window = nullptr;
            ui::Dialog* model = nullptr;
            const bool opened = WaitFor(
                [&] {
                    window = static_cast<HWND>(native.TopWindow());
                    model = window && window != previous && IsWindowVisible(window) ? ModelOf(window) : nullptr;
                    return model && model->TemplateId() == w.templateId && (!w.loaded || w.loaded(*model));
                },
                seconds(60));
            ASSERT_TRUE(opened) << "window " << w.templateId << " did not open";
            const NativeUser user(window);
            for (const typing::Field& f : w.fields) {
                if (model->KindOf(f.id) == ui::ControlKind::ComboList) {
                    EXPECT_TRUE(user.Pick(f.id, f.text)) << f.text;
                    continue;
                }
                if (model->KindOf(f.id) == ui::ControlKind::IpAddress) {
                    EXPECT_TRUE(user.TypeAddress(f.id, f.text)) << "a click into address " << f.id << " went astray";
                    continue;
                }
                user.Click(f.id);
                EXPECT_TRUE(user.HasFocus(f.id)) << "a click into field " << f.id << " left the focus elsewhere";
                user.Clear();
                user.Type(f.text);
            }
            outcome.received.push_back(typing::Held(*model, w));
            // Through the queue: the button's handler may run a dialog of its own.
            user.ClickLater(w.button);
            if (w.closeWith) {
                // The click is handled when the window's thread gets to it, and a run it starts
                // greys the buttons: until then the close button only looks ready.
                WaitFor([&] { return !IsWindow(window) || !IsWindowEnabled(user.Control(w.closeWith)); }, seconds(2));
                // Ready as the user sees it: the button itself is back, not only the model's state.
                ASSERT_TRUE(WaitFor(
                    [&] {
                        return !IsWindow(window) ||
                               (typing::Ready(*model, w) && IsWindowEnabled(user.Control(w.closeWith)));
                    },
                    seconds(60)));
                if (IsWindow(window)) user.ClickLater(w.closeWith);
            }
            previous = window;
        }
    }
};

TEST_P(TypingInNativeWindows, EachFieldGetsItsOwnTextAndOneClickActs) {
    const Outcome scripted = Scripted();
    const Outcome real = InWindows();
    typing::ExpectSame(GetParam(), scripted, backend.MessageTexts(), real);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, TypingInNativeWindows, ::testing::ValuesIn(typing::Cases()), kCaseName);

}  // namespace
}  // namespace kalvio::test
