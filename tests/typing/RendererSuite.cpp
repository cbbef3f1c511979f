// What a user does to real widgets, written once and run for each renderer (Qt under
// Xvfb and offscreen, the native windows under Wine): Tab walks every dialog in the order
// of its controls, a field the focus comes to or the program refills shows its text
// selected, the focus comes back to a button greyed for a run, a dialog that grows stays
// on its screen's work area, input given during an exchange is taken at once while the
// dialog's commands are refused and nothing runs after the exchange, a greyed menu
// item is never delivered, and a list of the traffic monitor's kind follows its newest
// rows only while the user leaves it at its end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "Console.h"
#include "KeyboardCases.h"
#include "User.h"
#include "WaitFor.h"
#include "link/TrafficTap.h"
#include "monitor/TrafficMonitor.h"
#include "ui/Worker.h"
#include "resources/Resources.h"
#include "resources/ids/ConnectionIds.h"
#include "resources/ids/TrafficMonitorIds.h"
#include "service/StartCalbADC.h"

namespace kalvio::test::renderer {
namespace {

namespace adc = ids::adc_wizard;
namespace cn = ids::connection;
using keyboard::GreyingDialog;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

class Renderers : public ::testing::Test {
protected:
    Renderers() { resources::InstallResources(); }
    std::unique_ptr<Renderer> renderer = MakeRenderer();
};

TEST_F(Renderers, TabWalksEveryDialogInTheOrderOfItsControlsAndSelectsEachField) {
    for (const keyboard::WalkCase& c : keyboard::WalkCases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<ui::Dialog> dialog = c.make();
        renderer->Run(*dialog, [&](User& user) {
            keyboard::FillFields(*dialog);
            const std::vector<int> stops = keyboard::TabStops(*dialog);
            for (int id : stops) {
                if (keyboard::IsTypingField(*dialog, id)) {
                    EXPECT_TRUE(WaitFor([&] { return !user.Shows(id).empty(); }));
                }
            }
            if (stops.size() >= 2) {
                user.PutFocus(stops.front());
                std::vector<int> walk{user.Focused()};
                const std::vector<int> wanted = keyboard::Round(stops);
                // A radio group's buttons may each take a press: enough presses for every control.
                for (std::size_t press = 0; press < dialog->ControlCount() + 1; ++press) {
                    const int before = user.Focused();
                    user.Press(Key::Tab);
                    WaitFor([&] { return user.Focused() != before; }, 2s);
                    const int at = user.Focused();
                    walk.push_back(at);
                    if (keyboard::IsTypingField(*dialog, at)) {
                        EXPECT_TRUE(user.ShowsSelected(at)) << "field " << at << " reached with its text unselected";
                    }
                    if (keyboard::AsStops(*dialog, walk).size() >= wanted.size()) break;
                }
                EXPECT_EQ(keyboard::AsStops(*dialog, walk), wanted);
            }
            dialog->EndDialog(ui::kIdCancel);
        });
    }
}

// The ADC calibration's first point: the count taken with Enter, the wizard puts "0"
// into the field the user is still in, and what the user types next replaces it.
TEST_F(Renderers, AFieldTheProgramRefillsUnderTheCaretIsReplacedByTyping) {
    service::CStartCalbADC wizard;
    renderer->Run(wizard, [&](User& user) {
        user.Click(adc::kAnswerField);
        user.Clear();
        user.Type("2");
        const std::string countQuestion = wizard.Text(adc::kQuestion);
        user.Press(Key::Return);
        ASSERT_TRUE(WaitFor([&] { return wizard.Text(adc::kQuestion) != countQuestion; }));
        ASSERT_TRUE(WaitFor([&] { return user.Shows(adc::kAnswerField).size() == 1; }));
        EXPECT_EQ(user.Focused(), adc::kAnswerField);
        user.Type("5");
        EXPECT_EQ(wizard.Text(adc::kAnswerField), "5");
        wizard.EndDialog(ui::kIdCancel);
    });
}

TEST_F(Renderers, TheFocusComesBackToAButtonGreyedForARunUnlessTheUserMovedIt) {
    struct Case {
        const char* name;
        bool userMovesFocus;
        int focusAfter;
    };
    for (const Case& c : {Case{"left alone", false, GreyingDialog::kRunButton},
                          Case{"moved to the field", true, GreyingDialog::kField}}) {
        SCOPED_TRACE(c.name);
        GreyingDialog dialog;
        renderer->Run(dialog, [&](User& user) {
            user.Click(GreyingDialog::kRunButton);
            ASSERT_TRUE(WaitFor([&] { return dialog.Greyed() && !user.Enabled(GreyingDialog::kRunButton); }));
            if (c.userMovesFocus) user.Click(GreyingDialog::kField);
            dialog.Finish();
            ASSERT_TRUE(WaitFor([&] { return dialog.RunDone() && user.Enabled(GreyingDialog::kRunButton); }));
            EXPECT_TRUE(WaitFor([&] { return user.Focused() == c.focusAfter; }, 1s))
                << "the focus is on " << user.Focused();
            dialog.EndDialog(ui::kIdCancel);
        });
    }
}

TEST_F(Renderers, ADialogThatGrowsPastTheWorkAreaMovesBackOntoIt) {
    ui::Dialog dialog(resources::DialogTemplateById(adc::kTemplate));
    renderer->Run(dialog, [&](User& user) {
        const ui::Rect work = user.WorkArea();
        // Low on the work area, then grown by more than the room left below it. Asked
        // again until it lands: the window's own report of where it opened may come
        // after the first request and overwrite it.
        EXPECT_TRUE(WaitFor([&] {
            if (user.Frame().top > work.top + work.Height() / 2) return true;
            dialog.MoveWindow({work.left + 20, work.bottom - 60});
            return false;
        })) << "the window stayed at "
            << user.Frame().top << " of " << work.top << ".." << work.bottom;
        const int left = user.Frame().left;
        const ui::Rect client = dialog.ClientRect();
        dialog.ResizeClient(client.Width(), client.Height() + work.Height() * 2 / 3);
        EXPECT_TRUE(WaitFor([&] { return user.Frame().Height() > work.Height() * 2 / 3; })) << "it did not grow";
        // Under an X server the grown frame may be reported before the move that follows it.
        WaitFor([&] {
            const ui::Rect r = user.Frame();
            return r.top >= work.top && r.bottom <= work.bottom;
        });
        const ui::Rect shown = user.Frame();
        EXPECT_GE(shown.top, work.top);
        EXPECT_LE(shown.bottom, work.bottom) << "the window is off the work area: " << shown.top << ".." << shown.bottom
                                             << " of " << work.top << ".." << work.bottom;
        EXPECT_GE(shown.left, work.left);
        EXPECT_LE(shown.right, work.right);
        EXPECT_EQ(shown.left, left) << "moved sideways";
        dialog.EndDialog(ui::kIdCancel);
    });
}

// "Применить" runs one exchange off the window thread and waits for it, as the service
// dialogs do; it lasts until the test lets it end. Every command is kept.
class ExchangeDialog : public ui::Dialog {
public:
    ExchangeDialog() : Dialog(resources::DialogTemplateById(cn::kTemplate)) {}
    std::atomic<bool> release{false};
    std::atomic<bool> running{false};
    std::vector<int> commands;    // window thread
    std::atomic<int> handled{0};  // how many commands, read by the user's thread

protected:
    void OnCommand(int id) override {
        Note(id);
        if (id != cn::kApply) return;
        ui::RunOffWindow(traffic_, [this] {
            running = true;
            while (!release) std::this_thread::sleep_for(1ms);
            running = false;
        });
    }
    void OnOK() override { Note(ui::kIdOk); }
    void OnCancel() override { Note(ui::kIdCancel); }

private:
    void Note(int command) {
        commands.push_back(command);
        ++handled;
    }
    ui::Worker traffic_;
};

// The window takes input at once during an exchange (a click moves the focus, a field
// takes typing), the dialog's commands given meanwhile are refused at once, and nothing
// is kept and run after the exchange. Each step waits for the window to take the last:
// taken at once, it is over in moments; kept back, it would not come before the end.
TEST_F(Renderers, InputMidExchangeIsTakenAtOnceAndItsCommandsRefused) {
    ExchangeDialog dialog;
    bool typedMidExchange = false;
    renderer->Run(dialog, [&](User& user) {
        // The mouse comes to the window first, as a hand does, before the exchange.
        user.ClickByHand(cn::kUnitField);
        ASSERT_TRUE(WaitFor([&] { return user.Focused() == cn::kUnitField; })) << "the first click was not taken";
        user.Press(Key::Return);  // the default button starts the exchange
        ASSERT_TRUE(WaitFor([&] { return dialog.running.load(); })) << "the exchange did not start";
        user.ClickByHand(cn::kApply);
        EXPECT_TRUE(WaitFor([&] { return user.Focused() == cn::kApply; }, 5s)) << "the click was not taken";
        user.PressByHand(Key::Escape);
        user.PressByHand(Key::Return);
        user.CloseBox();
        user.ClickByHand(cn::kUnitField);
        EXPECT_TRUE(WaitFor([&] { return user.Focused() == cn::kUnitField; }, 5s)) << "the click was not taken";
        user.TypeByHand("7");
        typedMidExchange = WaitFor([&] { return user.Shows(cn::kUnitField) == "7"; }, 5s);
        EXPECT_TRUE(dialog.running.load());
        dialog.release = true;
        EXPECT_TRUE(WaitFor([&] { return !dialog.running.load(); }));
        // anything kept back would come now
        user.Press(Key::Tab);
        user.Settle();
        dialog.EndDialog(0);
    });
    EXPECT_TRUE(typedMidExchange) << "the window held the user's input during the exchange";
    EXPECT_THAT(dialog.commands, ElementsAre(cn::kApply));
    EXPECT_EQ(dialog.Text(cn::kUnitField), "7");
}

// A held key acts once: its repeats reach no dialog, so a key that closed a box and is
// still down does not press a button behind it.
TEST_F(Renderers, RepeatsOfAHeldKeyReachNoDialog) {
    ExchangeDialog dialog;
    dialog.release = true;
    renderer->Run(dialog, [&](User& user) {
        user.Click(cn::kUnitField);
        user.PressRepeat(Key::Return);
        user.PressRepeat(Key::Escape);
        user.Settle();
        user.Press(Key::Escape);
        EXPECT_TRUE(WaitFor([&] { return dialog.handled > 0; }));
        dialog.EndDialog(0);
    });
    EXPECT_THAT(dialog.commands, ElementsAre(ui::kIdCancel));
}

TEST_F(Renderers, AChosenMenuItemReachesTheDialogOnceAndAGreyedOneOnlyOnceTheModelUngreysIt) {
    namespace ind = ids::indicator_console;
    Console console(ind::kTemplate);
    renderer->Run(console, [&](User& user) {
        user.ChooseMenuItem(ind::kStart);
        EXPECT_TRUE(WaitFor([&] { return !console.Commands().empty(); })) << "the chosen item did not arrive";
        EXPECT_EQ(console.Commands(), std::vector<int>{ind::kStart});

        EXPECT_TRUE(user.MenuItemGreyed(ind::kStop));
        user.ChooseMenuItem(ind::kStop);
        user.CloseMenus();
        EXPECT_EQ(console.Commands(), std::vector<int>{ind::kStart}) << "a greyed item was chosen";

        // Ungreyed from another thread, as a worker does.
        console.EnableMenuItem(ind::kStop, true);
        EXPECT_TRUE(WaitFor([&] { return !user.MenuItemGreyed(ind::kStop); })) << "the item stayed greyed";
        user.ChooseMenuItem(ind::kStop);
        EXPECT_TRUE(WaitFor([&] { return console.Commands().size() == 2; }));
        EXPECT_EQ(console.Commands(), (std::vector<int>{ind::kStart, ind::kStop}));
        console.EndDialog(ui::kIdCancel);
    });
}

// The monitor's rows come from a source made anew at each refresh: at its end the list
// moves on to the newest row; scrolled up, new rows leave it where the user put it.
TEST_F(Renderers, TheMonitorsListFollowsNewFramesOnlyWhileShownAtItsEnd) {
    namespace tm = ids::traffic_monitor;
    const auto frames = [](int count) {
        for (int n = 0; n < count; ++n) {
            const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
            link::Traffic().Record(link::TrafficFrame::Direction::Received, link::TrafficFrame::Transport::Tcp, bytes,
                                   2);
        }
    };
    monitor::CTrafficMonitor dialog;
    std::pair<int, int> atEnd, scrolledUp, after;
    renderer->Run(dialog, [&](User& user) {
        frames(200);
        EXPECT_TRUE(WaitFor([&] { return user.RowsInView(tm::kList).second == 199; }));
        atEnd = user.RowsInView(tm::kList);
        frames(100);
        EXPECT_TRUE(WaitFor([&] { return user.RowsInView(tm::kList).second == 299; }));
        user.ScrollListToTop(tm::kList);
        EXPECT_TRUE(WaitFor([&] { return user.RowsInView(tm::kList).first == 0; }));
        scrolledUp = user.RowsInView(tm::kList);
        frames(100);
        EXPECT_TRUE(WaitFor([&] { return dialog.RowCount(tm::kList) == 400; }));
        user.Settle();
        after = user.RowsInView(tm::kList);
        user.CloseBox();
    });
    EXPECT_GT(atEnd.first, 0) << "a screenful, not all 200 rows";
    EXPECT_EQ(scrolledUp.first, 0);
    EXPECT_EQ(after, scrolledUp) << "new rows leave a list scrolled up where it was";
}

}  // namespace
}  // namespace kalvio::test::renderer
