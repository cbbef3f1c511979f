#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "NamedCase.h"
#include "SampleScriptedFixture.h"
#include "ui/RendererWindow.h"

namespace kalvio::test {
namespace {

using namespace samples;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A renderer of no platform: it writes down each native step the shared window asks for,
// and keeps the focus where a platform would.
class RecordingWindow : public ui::RendererWindow {
public:
    explicit RecordingWindow(ui::Dialog& dialog) : RendererWindow(dialog) {
        Attach(dialog.Template().controls.size());
        steps.clear();
    }
    ~RecordingWindow() override { Detach(); }

    std::vector<std::string> steps;
    int focus = ui::kStaticId;  // the control the keyboard is in; kStaticId: parked
    bool closed = false;
    // What the control with this id says while it is set, as a native edit does.
    std::set<int> echoing;

private:
    void AddControl(std::size_t, const ui::ControlState& state) override {
        steps.push_back("add " + std::to_string(state.id));
    }
    void ApplyControl(std::size_t, const ui::ControlState& state, const ui::ControlState* shown) override {
        steps.push_back((shown ? "set " : "set new ") + std::to_string(state.id));
        if (echoing.count(state.id)) Typed(state.id, "echo of " + state.text);
    }
    void ApplyClientSize(ui::Rect) override { steps.push_back("size"); }
    void ApplyPlacement(ui::Point) override { steps.push_back("place"); }
    void ApplyCaption(const std::string&) override { steps.push_back("caption"); }
    void ApplyIcon(const ui::Image&) override { steps.push_back("icon"); }
    void ApplyMenu() override { steps.push_back("menu"); }
    void StartTimer(int id, int period) override {
        steps.push_back("start " + std::to_string(id) + " " + std::to_string(period));
    }
    void StopTimer(int id) override { steps.push_back("stop " + std::to_string(id)); }
    void FocusControl(std::size_t index) override {
        focus = Shown(index).id;
        steps.push_back("focus " + std::to_string(focus));
    }
    bool HoldsFocus(std::size_t index) const override { return focus == Shown(index).id; }
    void ParkFocus() override {
        focus = ui::kStaticId;
        steps.push_back("park");
    }
    bool FocusParked() const override { return focus == ui::kStaticId; }
    void Close(int) override { closed = true; }
    void ScheduleSync() override {}
};

class RendererWindowTest : public SampleScriptedTest {
protected:
    ui::Dialog panel{PanelTemplate()};
};

TEST_F(RendererWindowTest, AppliesAChangeSetInOneOrder) {
    RecordingWindow window(panel);
    panel.SetFocus(kCount);
    panel.SetTimer(7, 100);
    panel.EnableMenuItem(kStop, false);
    panel.SetIcon(panel.Icon());
    panel.SetCaption("Другая");
    panel.SetText(kState, "1");
    panel.MoveWindow({5, 5});
    panel.ResizeClient(500, 400);
    panel.AddControl(4000, ui::ControlKind::Static, {0, 0, 10, 10}, "new");
    panel.EndDialog(3);
    window.Sync();
    EXPECT_THAT(window.steps, ElementsAre("add 4000", "set new 4000", "size", "place", "set " + std::to_string(kState),
                                          "caption", "icon", "menu", "start 7 100", "focus " + std::to_string(kCount)));
    EXPECT_TRUE(window.closed);
}

TEST_F(RendererWindowTest, StartsAndStopsEachTimerOnce) {
    RecordingWindow window(panel);
    panel.SetTimer(7, 100);
    window.Sync();
    panel.SetTimer(7, 100);  // running already with that period
    window.Sync();
    panel.SetTimer(7, 250);
    panel.SetTimer(8, 50);
    window.Sync();
    panel.KillTimer(7);
    window.Sync();
    panel.KillTimer(7);
    window.Sync();
    EXPECT_THAT(window.steps, ElementsAre("start 7 100", "start 7 250", "start 8 50", "stop 7"));
}

// A native control reports what the window puts into it as if typed; that is the model's
// own text coming back, and a worker's newer text must not be overwritten by it.
TEST_F(RendererWindowTest, WhatAControlSaysWhileItIsSetIsNotTheUsers) {
    RecordingWindow window(panel);
    window.echoing.insert(kName);
    panel.SetText(kName, "COM3");
    window.Sync();
    EXPECT_EQ(panel.Text(kName), "COM3");

    window.Typed(kName, "COM4");  // the user, outside a sync
    EXPECT_EQ(panel.Text(kName), "COM4");
    EXPECT_FALSE(panel.TakeChanges().Any());
}

struct GreyedFocusCase : NamedCase {
    bool userMovesFocus;  // while the button is greyed
    int focusAfter;
};

class GreyedFocus : public RendererWindowTest, public ::testing::WithParamInterface<GreyedFocusCase> {};

TEST_P(GreyedFocus, ComesBackWithTheControlUnlessMovedMeanwhile) {
    const auto& c = GetParam();
    RecordingWindow window(panel);
    window.focus = kRead;
    window.Focused(kRead);
    panel.Enable(kRead, false);
    window.Sync();
    EXPECT_EQ(window.focus, ui::kStaticId);  // parked, not handed on to another control
    if (c.userMovesFocus) {
        window.focus = kCount;
        window.Focused(kCount);
    }
    panel.Enable(kRead, true);
    window.Sync();
    EXPECT_EQ(window.focus, c.focusAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, GreyedFocus,
                         ::testing::Values(GreyedFocusCase{{"Untouched"}, false, kRead},
                                           GreyedFocusCase{{"MovedByTheUser"}, true, kCount}),
                         kCaseName);

// A platform toggles a mark by itself on a click; the window shows the model's state
// again afterwards, even where the handler left it as it was.
TEST_F(RendererWindowTest, AClickShowsTheModelsStateEvenWhenUnchanged) {
    RecordingWindow window(panel);
    window.Clicked(kRead);
    EXPECT_THAT(window.steps, ElementsAre("set " + std::to_string(kRead)));
}

TEST_F(RendererWindowTest, AGreyedMenuItemIsNotDelivered) {
    class Counting : public ui::Dialog {
    public:
        Counting() : Dialog(PanelTemplate()) {}
        std::vector<int> commands;

    protected:
        void OnCommand(int id) override { commands.push_back(id); }
    } dialog;
    RecordingWindow window(dialog);
    dialog.EnableMenuItem(kStop, false);
    dialog.AppendSystemMenuItem(kAbout, "О программе");
    window.MenuChosen(kStop);
    window.MenuChosen(kStart);
    window.MenuChosen(kAbout);
    EXPECT_THAT(dialog.commands, ElementsAre(kStart, kAbout));
    EXPECT_THAT(window.steps, ::testing::Contains("menu"));
}

struct CloseBoxCase : NamedCase {
    bool systemMenu;
    bool endedBefore;  // with result 5
    int result;        // -1: still running
};

class CloseBox : public RendererWindowTest, public ::testing::WithParamInterface<CloseBoxCase> {};

// Only a window with the system menu has a close box, and an ended dialog keeps the
// result it ended with, whatever the window reports.
TEST_P(CloseBox, EndsOnlyARunningDialogThatHasOne) {
    const auto& c = GetParam();
    ui::DialogTemplate shape = PanelTemplate();
    shape.flags = c.systemMenu ? shape.flags | ui::kSystemMenu : shape.flags & ~ui::kSystemMenu;
    ui::Dialog dialog(shape);
    RecordingWindow window(dialog);
    if (c.endedBefore) dialog.EndDialog(5);
    window.CloseAsked();
    EXPECT_EQ(dialog.Ended() ? dialog.Result() : -1, c.result);
    EXPECT_EQ(dialog.HasCloseBox(), c.systemMenu);
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseBox,
                         ::testing::Values(CloseBoxCase{{"WithTheSystemMenu"}, true, false, ui::kIdCancel},
                                           CloseBoxCase{{"WithoutIt"}, false, false, -1},
                                           CloseBoxCase{{"AfterTheEnd"}, true, true, 5}),
                         kCaseName);

// A native window tells the focus after every message, moved or not; the dialog's
// request from a worker, waiting for the window thread, must survive those reports, and
// a later move of the user's still counts.
TEST_F(RendererWindowTest, AFocusToldAgainIsNoMove) {
    RecordingWindow window(panel);
    window.Focused(kCount);
    panel.SetFocus(kRead);  // a worker's request, not yet applied
    window.Focused(kCount);
    window.Sync();
    EXPECT_EQ(window.focus, kRead);
    window.Focused(kRead);  // the window says where the sync put it
    window.Focused(kCount);
    EXPECT_EQ(panel.Focus(), kCount);
}

TEST_F(RendererWindowTest, NothingIsSentBackForWhatTheUserDid) {
    RecordingWindow window(panel);
    window.Typed(kCount, "12");
    window.Picked(kSpeed, -1);
    window.Focused(kCount);
    EXPECT_THAT(window.steps, IsEmpty());
}

}  // namespace
}  // namespace kalvio::test
