// What a user does to a real template's controls in each renderer's windows (a click
// into each field, typed characters, then a click on a button, Enter, Escape or the close
// box) reaches the dialog as the same input does through the scripted backend; and a
// window timer ticks until the dialog stops it, started before its window opens or as
// the dialog opens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "User.h"
#include "ui/ScriptedBackend.h"
#include "resources/Resources.h"
#include "resources/ids/ConnectionIds.h"
#include "resources/ids/ThresholdsIds.h"

namespace kalvio::test::renderer {
namespace {

namespace script = ui::script;
namespace th = ids::thresholds;
namespace cn = ids::connection;

// The user's part: fields typed in order, then one action.
struct Input {
    std::vector<Field> fields;
    enum class Then { Click, Enter, Escape, CloseBox } then = Then::Click;
    int button = 0;  // for Click
};

Recorded RunScripted(int templateId, const Input& input) {
    ui::ScriptedBackend backend;
    std::vector<ui::Step> steps;
    for (const Field& f : input.fields) steps.push_back(script::Type(f.id, f.text));
    switch (input.then) {
        case Input::Then::Click: steps.push_back(script::Click(input.button)); break;
        case Input::Then::Enter: steps.push_back(script::Enter()); break;
        case Input::Then::Escape: steps.push_back(script::Escape()); break;
        case Input::Then::CloseBox: steps.push_back(script::CloseBox()); break;
    }
    backend.OnOpen(templateId, steps);
    Recorder dialog(templateId, input.fields);
    dialog.seen.result = dialog.RunModal();
    EXPECT_THAT(backend.Errors(), testing::IsEmpty());
    return dialog.seen;
}

Recorded RunInWindows(int templateId, const Input& input) {
    const std::unique_ptr<Renderer> renderer = MakeRenderer();
    Recorder dialog(templateId, input.fields);
    dialog.seen.result = renderer->Run(dialog, [&](User& user) {
        for (const Field& f : input.fields) {
            user.Click(f.id);
            EXPECT_EQ(user.Focused(), f.id) << "a click into field " << f.id << " left the focus elsewhere";
            user.Type(f.text);
        }
        switch (input.then) {
            case Input::Then::Click: user.Click(input.button); break;
            case Input::Then::Enter: user.Press(Key::Return); break;
            case Input::Then::Escape: user.Press(Key::Escape); break;
            case Input::Then::CloseBox: user.CloseBox(); break;
        }
    });
    return dialog.seen;
}

struct TypingCase {
    const char* name;
    int templateId;
    Input input;
};

class TypingInWindows : public testing::TestWithParam<TypingCase> {
protected:
    TypingInWindows() { resources::InstallResources(); }
};

TEST_P(TypingInWindows, TheDialogSeesWhatTheScriptedBackendGives) {
    const TypingCase& c = GetParam();
    const Recorded scripted = RunScripted(c.templateId, c.input);
    const Recorded real = RunInWindows(c.templateId, c.input);
    EXPECT_EQ(real, scripted);
    EXPECT_NE(real.command, 0);
}

using Then = Input::Then;

INSTANTIATE_TEST_SUITE_P(
    RealTemplates, TypingInWindows,
    testing::Values(
        TypingCase{"ThresholdsApplied",
                   th::kTemplate,
                   {{{th::kThreshold1Field, "125"}, {th::kThreshold2Field, "340"}}, Then::Click, th::kApply}},
        TypingCase{
            "ThresholdsCancelled", th::kTemplate, {{{th::kThreshold1Field, "7"}}, Then::Click, th::kCancelButton}},
        TypingCase{"ThresholdsEnter", th::kTemplate, {{{th::kThreshold2Field, "99"}}, Then::Enter}},
        TypingCase{"ThresholdsEscape", th::kTemplate, {{{th::kThreshold1Field, "12"}}, Then::Escape}},
        TypingCase{"ThresholdsCloseBox", th::kTemplate, {{{th::kThreshold2Field, "8"}}, Then::CloseBox}},
        TypingCase{
            "ConnectionApplied",
            cn::kTemplate,
            {{{cn::kScanField, "250"}, {cn::kTcpPortField, "502"}, {cn::kUnitField, "17"}}, Then::Click, cn::kApply}},
        TypingCase{"ConnectionEnter", cn::kTemplate, {{{cn::kUnitField, "3"}}, Then::Enter}}),
    [](const testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

// A dialog that ends on its timer's third tick; the timer started before its window
// opens or as the dialog opens.
class Ticker : public ui::Dialog {
public:
    explicit Ticker(bool startOnOpen) : Dialog(resources::DialogTemplateById(th::kTemplate)), onOpen_(startOnOpen) {
        if (!onOpen_) Start();
    }
    int ticks = 0;

protected:
    void OnInitDialog() override {
        if (onOpen_) Start();
    }
    void OnTimer(int id) override {
        if (id != kTimer || ++ticks < 3) return;
        KillTimer(kTimer);
        EndDialog(ui::kIdOk);
    }

private:
    void Start() { SetTimer(kTimer, 200); }
    static constexpr int kTimer = 7;
    const bool onOpen_;
};

TEST(WindowTimers, ATimerTicksUntilTheDialogStopsIt) {
    resources::InstallResources();
    for (const bool onOpen : {false, true}) {
        SCOPED_TRACE(onOpen ? "started as the dialog opens" : "started before its window opens");
        const std::unique_ptr<Renderer> renderer = MakeRenderer();
        Ticker dialog(onOpen);
        EXPECT_EQ(renderer->Run(dialog, [](User&) {}), ui::kIdOk);
        EXPECT_EQ(dialog.ticks, 3);
    }
}

}  // namespace
}  // namespace kalvio::test::renderer
