/*
 * Runs modal dialogs without a user. A test queues steps for a dialog id with OnOpen, calls
 * RunModal, which plays them against the dialog's handlers, and then checks the result, the
 * handler's records and what the backend logged. The script must be queued before the run, and
 * each opening takes one. The fixture's TearDown fails a test that leaves errors in the backend,
 * so tests that provoke errors collect them with TakeErrors.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SampleScriptedFixture.h"
#include "platform/MessageSink.h"
#include "ui/Dialog.h"

namespace kalvio::test {
namespace {

using namespace samples;
using namespace ui::script;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Ends with 3 or 5 by the radio chosen; complains when none is.
class ChoiceDialog : public ui::Dialog {
public:
    ChoiceDialog() : Dialog(ChoiceTemplate()) {}
    // Zero means no radio has been clicked yet; it follows the clicks, not the state of the
    // radios.
    int code = 0;

protected:
    void OnCommand(int id) override {
        if (id == kFirstRadio) code = 3;
        if (id == kSecondRadio) code = 5;
        if (id == kApply) {
            if (code == 0)
                platform::ShowMessage("Выберите тип устройства");
            else
                EndDialog(code);
        }
        // kCancel is the template's own id, not ui::kIdCancel, so the button has to be routed to
        // OnCancel here.
        if (id == kCancel) OnCancel();
    }
};

class ScriptedRunTest : public SampleScriptedTest {};

struct KeyCase {
    const char* name;
    std::vector<ui::Step> steps;
    int result;
};

TEST_F(ScriptedRunTest, KeysButtonsAndTheCloseBoxGiveTheirResults) {
    const std::vector<KeyCase> cases = {
        {"Escape cancels", {Escape()}, ui::kIdCancel},
        {"close box cancels", {CloseBox()}, ui::kIdCancel},
        {"Enter presses the default button", {Click(kSecondRadio), Enter()}, 5},
        {"Cancel button", {Click(kCancel)}, ui::kIdCancel},
        {"choice then apply", {Click(kFirstRadio), Click(kApply)}, 3},
        {"changing the choice", {Click(kFirstRadio), Click(kSecondRadio), Click(kApply)}, 5},
    };
    // A new dialog per case starts with code 0, so no choice carries over. In the Enter case the
    // radio sets code to 5, Enter presses kApply, and the run returns 5.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        backend.OnOpen(kChoiceDialog, c.steps);
        EXPECT_EQ(ChoiceDialog().RunModal(), c.result);
    }
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
}

TEST_F(ScriptedRunTest, ApplyWithoutChoiceWarnsAndStaysOpen) {
    ChoiceDialog dialog;
    // The first Apply finds code 0 and shows the message instead of ending, so the steps after it
    // still have a running dialog to act on.
    backend.OnOpen(kChoiceDialog, {Click(kApply), Do([](ui::Dialog& d) { EXPECT_FALSE(d.Ended()); }),
                                   Click(kSecondRadio), Click(kApply)});
    EXPECT_EQ(dialog.RunModal(), 5);
    const auto shown = backend.Messages();
    ASSERT_THAT(shown, SizeIs(1));
    EXPECT_EQ(shown[0].text, "Выберите тип устройства");
    EXPECT_EQ(shown[0].caption, "Kalvio");
    EXPECT_EQ(shown[0].dialogId, kChoiceDialog);
    // The handler runs on the thread that called RunModal, so its message is logged under that
    // thread.
    EXPECT_EQ(shown[0].thread, std::this_thread::get_id());
}

TEST_F(ScriptedRunTest, EnterWithoutADefaultButtonIsOkAndAFocusedButtonWins) {
    class Panel : public ui::Dialog {
    public:
        Panel() : Dialog(PanelTemplate()) {}
        int reads = 0;

    protected:
        // Adds 1 for kRead and 0 for any other command, so the Enter that means OK cannot raise
        // the count.
        void OnCommand(int id) override { reads += id == kRead; }
    } panel;
    // The first Enter goes to the focused kRead button and leaves the dialog open; with the focus
    // in the kCount edit, the second one ends it with kIdOk.
    backend.OnOpen(kPanelDialog, {Do([](ui::Dialog& d) { d.UserFocused(kRead); }), Enter(),
                                  Do([](ui::Dialog& d) { d.UserFocused(kCount); }), Enter()});
    EXPECT_EQ(panel.RunModal(), ui::kIdOk);
    EXPECT_EQ(panel.reads, 1);
}

TEST_F(ScriptedRunTest, ADialogMayRefuseEscapeAndTheCloseBox) {
    class Sticky : public ui::Dialog {
    public:
        Sticky() : Dialog(ChoiceTemplate()) {}
        bool mayLeave = false;

    protected:
        // Escape and the close box both arrive here, so doing nothing refuses both. The script
        // sets mayLeave halfway, and the last Escape then gets through.
        void OnCancel() override {
            if (mayLeave) EndDialog(ui::kIdCancel);
        }
    } sticky;
    backend.OnOpen(kChoiceDialog, {Escape(), CloseBox(), Do([&](ui::Dialog& d) {
                                       EXPECT_FALSE(d.Ended());
                                       sticky.mayLeave = true;
                                   }),
                                   Escape()});
    EXPECT_EQ(sticky.RunModal(), ui::kIdCancel);
}

// Each level opens the next from a button, as a wizard does; results travel back out.
class Level : public ui::Dialog {
public:
    explicit Level(int depth) : Dialog(ChoiceTemplate()), depth_(depth) {}
    // Borrowed from the test and passed on to each inner level; it must be set before the run,
    // since OnCommand writes through it unchecked.
    std::vector<int>* trail = nullptr;

protected:
    void OnCommand(int id) override {
        if (id != kApply) return;
        int inner = 0;
        if (depth_ < 5) {
            Level next(depth_ + 1);
            next.trail = trail;
            // Blocks until the inner dialog has ended, so the push below happens from the
            // innermost level outwards.
            inner = next.RunModal();
        }
        trail->push_back(depth_);
        // The tens digit is this level's depth and the units digit that of the level inside: 50,
        // then 40 + 50 / 10 = 45, 34, 23 and finally 12.
        EndDialog(depth_ * 10 + inner / 10);
    }

private:
    int depth_;
};

TEST_F(ScriptedRunTest, ModalRunsNestFiveDeep) {
    // All five levels share one dialog id, so five scripts are queued, one for each opening.
    for (int i = 0; i < 5; ++i) backend.OnOpen(kChoiceDialog, {Click(kApply)});
    std::vector<int> trail;
    Level outer(1);
    outer.trail = &trail;
    EXPECT_EQ(outer.RunModal(), 12);
    EXPECT_THAT(trail, ElementsAre(5, 4, 3, 2, 1));
    EXPECT_THAT(backend.Opened(),
                ElementsAre(kChoiceDialog, kChoiceDialog, kChoiceDialog, kChoiceDialog, kChoiceDialog));
    ASSERT_THAT(backend.Closed(), SizeIs(5));
    EXPECT_EQ(backend.Closed()[0].result, 50);  // the innermost closes first
}

// Counts timer ticks, locates lamps under a double-click and moves a scroll view.
class Console : public ui::Dialog {
public:
    Console() : Dialog(PanelTemplate()) {}
    int ticks = 0;
    std::vector<int> lampsHit;
    std::vector<std::pair<int, int>> pointsMissed;
    int viewOffset = 0;

protected:
    void OnInitDialog() override {
        SetTimer(2, 200);
        // Range 0 to 400 with a page of 200, starting at 0.
        SetScrollInfo(kScroll, {0, 400, 200, 0});
    }
    void OnTimer(int id) override {
        // The id is tested first, so ticks of another timer are not counted; the third tick of
        // timer 2 kills it.
        if (id == 2 && ++ticks == 3) KillTimer(2);
    }
    void OnCommand(int id) override {
        if (id == kExit) EndDialog(0);
    }
    void OnDoubleClick(int x, int y) override {
        for (int lamp : {kLampA, kLampB}) {
            const ui::Rect r = ControlRect(lamp);
            // Right and bottom are exclusive. Returning at the first hit also keeps the point out
            // of pointsMissed.
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return lampsHit.push_back(lamp);
        }
        pointsMissed.emplace_back(x, y);
    }
    // The thumb value counts for ThumbTrack alone. The position is written back after every
    // request, so the bar follows viewOffset as far as its range allows.
    void OnScroll(int id, ui::ScrollRequest request, int thumb) override {
        if (id != kScroll) return;
        if (request == ui::ScrollRequest::ThumbTrack) viewOffset = thumb;
        if (request == ui::ScrollRequest::Left) viewOffset = 0;
        if (request == ui::ScrollRequest::Right) viewOffset = GetScrollInfo(kScroll).max;
        SetPosition(kScroll, viewOffset);
    }
};

TEST_F(ScriptedRunTest, TimersTickUntilKilled) {
    Console console;
    backend.OnOpen(kPanelDialog, {FireTimer(2), FireTimer(2), FireTimer(2),
                                  Do([](ui::Dialog& d) { EXPECT_FALSE(d.TimerActive(2)); }), Menu(kExit)});
    EXPECT_EQ(console.RunModal(), 0);
    EXPECT_EQ(console.ticks, 3);

    // a tick of a killed timer is input no user could cause
    backend.OnOpen(kPanelDialog, {FireTimer(2), FireTimer(2), FireTimer(2), FireTimer(2), Menu(kExit)});
    Console again;
    again.RunModal();
    EXPECT_THAT(backend.TakeErrors(), ElementsAre("timer 2 of dialog 9002 is not running"));
    EXPECT_EQ(again.ticks, 3);
}

TEST_F(ScriptedRunTest, DoubleClicksHitLampsByTheirPixelRectangles) {
    // With base units of 6 by 13, left is 15 * 6 / 4 = 22.5, rounded to 23, and a width of 23 puts
    // the exclusive right edge at 46. The first two clicks take the lamp's outermost corners, the
    // next two lie one pixel outside.
    Console console;
    // lamp A spans x 23..45, y 33..53 with the scripted base units
    backend.OnOpen(kPanelDialog, {DoubleClick(23, 33), DoubleClick(45, 53), DoubleClick(46, 53), DoubleClick(22, 40),
                                  DoubleClickControl(kLampB), Menu(kExit)});
    console.RunModal();
    EXPECT_THAT(console.lampsHit, ElementsAre(kLampA, kLampA, kLampB));
    EXPECT_THAT(console.pointsMissed, ElementsAre(std::pair{46, 53}, std::pair{22, 40}));
}

TEST_F(ScriptedRunTest, MovedControlsAreHitWhereTheyAre) {
    Console console;
    // The handler asks for the rectangle at each click, so the move counts at once; the point
    // (210, 210) is far from the lamp's place in the template.
    backend.OnOpen(kPanelDialog, {Do([](ui::Dialog& d) {
                                      d.MoveControl(kLampB, {200, 200, 225, 225});
                                  }),
                                  DoubleClick(210, 210), Menu(kExit)});
    console.RunModal();
    EXPECT_THAT(console.lampsHit, ElementsAre(kLampB));
}

TEST_F(ScriptedRunTest, ScrollRequestsReachTheHandler) {
    Console console;
    backend.OnOpen(kPanelDialog, {Scroll(kScroll, ui::ScrollRequest::ThumbTrack, 120),
                                  Do([](ui::Dialog& d) { EXPECT_EQ(d.Position(kScroll), 120); }),
                                  Scroll(kScroll, ui::ScrollRequest::Right), Menu(kExit)});
    console.RunModal();
    EXPECT_EQ(console.viewOffset, 400);
    // The highest position is max - page + 1 = 400 - 200 + 1 = 201, while viewOffset keeps the 400
    // the handler chose.
    EXPECT_EQ(console.Position(kScroll), 201);  // the bar keeps a page in view
}

TEST_F(ScriptedRunTest, InputAUserCouldNotGiveIsRefused) {
    Console console;
    // A refused step logs an error and the script goes on, so the errors come in step order and
    // Menu(kExit) still ends the run. The expected texts spell out ids from SampleDialogs.h and
    // must change with them.
    backend.OnOpen(kPanelDialog, {Do([](ui::Dialog& d) {
                                      d.Enable(kRead, false);
                                      d.Show(kCount, false);
                                      d.EnableMenuItem(kStop, false);
                                  }),
                                  Click(kRead), Type(kCount, "5"), Menu(kStop), Menu(4242), Click(4242),
                                  Type(kState, "1"), Click(kLampA), Menu(kExit)});
    console.RunModal();
    EXPECT_THAT(
        backend.TakeErrors(),
        ElementsAre("click: dialog 9002 has a disabled control 3029", "type: dialog 9002 has a hidden control 3020",
                    "menu: dialog 9002 item 3102 is greyed", "menu: dialog 9002 item 4242 is missing",
                    "click: dialog 9002 has no control 4242", "type: control 3030 of dialog 9002 does not take it",
                    "click: control 3010 of dialog 9002 does not take it"));
    // Refused typing leaves the template's texts in place.
    EXPECT_EQ(console.Text(kCount), "10");
    EXPECT_EQ(console.Text(kState), "0");
}

TEST_F(ScriptedRunTest, DigitsOnlyFieldsDropOtherKeys) {
    Console console;
    // Typing replaces the "10" already in kCount. That field has the kNumber flag and keeps only
    // the digits; kName has no such flag and takes everything.
    backend.OnOpen(kPanelDialog, {Type(kCount, "1a2-3"), Type(kName, "1a2-3"), Menu(kExit)});
    console.RunModal();
    EXPECT_EQ(console.Text(kCount), "123");
    EXPECT_EQ(console.Text(kName), "1a2-3");
}

TEST_F(ScriptedRunTest, SystemMenuCommandsReachTheHandler) {
    class WithAbout : public ui::Dialog {
    public:
        WithAbout() : Dialog(ChoiceTemplate()) {}

    protected:
        // The choice template has no menu of its own, so Menu(16) can only reach this added item,
        // whose id comes to OnCommand like a button's.
        void OnInitDialog() override { AppendSystemMenuItem(16, "&About Kalvio..."); }
        void OnCommand(int id) override {
            if (id == 16) EndDialog(16);
        }
    } dialog;
    backend.OnOpen(kChoiceDialog, {Menu(16)});
    EXPECT_EQ(dialog.RunModal(), 16);
}

TEST_F(ScriptedRunTest, ADialogLeftOpenIsEndedAndReported) {
    // The script never ends the dialog, so this test waits out the whole bound; it has to be set
    // before the run.
    backend.SetIdleBound(std::chrono::milliseconds(20));
    backend.OnOpen(kChoiceDialog, {Click(kFirstRadio)});
    EXPECT_EQ(ChoiceDialog().RunModal(), ui::ScriptedBackend::kForcedEnd);
    EXPECT_THAT(backend.TakeErrors(), ElementsAre("dialog 9001 still open after its script"));
}

TEST_F(ScriptedRunTest, StepsLeftAfterTheEndAreReported) {
    // Escape ends the dialog, so the click stays unplayed and is the one step counted in the
    // error.
    backend.OnOpen(kChoiceDialog, {Escape(), Click(kFirstRadio)});
    ChoiceDialog().RunModal();
    EXPECT_THAT(backend.TakeErrors(), ElementsAre("dialog 9001 ended with 1 script steps left"));
}

}  // namespace
}  // namespace kalvio::test
