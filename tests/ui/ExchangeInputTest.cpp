// Input a user gives while an exchange a button started is running: the window takes it
// at once, the dialog's commands are refused at once, and nothing is kept for later.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <thread>

#include "SampleScriptedFixture.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"

namespace kalvio::test {
namespace {

using namespace samples;
using namespace std::chrono_literals;
using namespace ui::script;
using ::testing::ElementsAre;

// "Чтение" runs one exchange off the window thread and waits for it; the exchange lasts
// until the test lets it end. Every command the handlers get is kept.
class ReadingPanel : public ui::Dialog {
public:
    ReadingPanel() : Dialog(PanelTemplate()) {}
    std::atomic<bool> release{false};
    std::atomic<int> exchanges{0};
    std::vector<int> commands;
    std::string typedMidExchange;

protected:
    void OnCommand(int id) override {
        commands.push_back(id);
        if (id == kRead)
            ui::RunOffWindow(traffic_, [this] {
                ++exchanges;
                while (!release) std::this_thread::sleep_for(1ms);
            });
    }
    void OnOK() override { commands.push_back(ui::kIdOk); }
    void OnCancel() override { commands.push_back(ui::kIdCancel); }
    void OnClose() override { commands.push_back(-1); }
    void OnDoubleClick(int, int) override { commands.push_back(-2); }

private:
    ui::Worker traffic_;
};

struct MidExchangeInput {
    friend std::ostream& operator<<(std::ostream& out, const MidExchangeInput& input) { return out << input.name; }
    const char* name;
    ui::Step input;
};

class ExchangeInputTest : public SampleScriptedTest, public ::testing::WithParamInterface<MidExchangeInput> {};

TEST_P(ExchangeInputTest, ACommandGivenMidExchangeIsRefusedAtOnceAndNeverRunsLater) {
    ReadingPanel panel;
    backend.DuringNextHold({GetParam().input, Type(kName, "abc"), Do([&panel](ui::Dialog& d) {
                                // typing is taken while the exchange still runs
                                panel.typedMidExchange = d.Text(kName);
                                panel.release = true;
                            })});
    backend.OnOpen(kPanelDialog, {Click(kRead), End(0)});
    EXPECT_EQ(panel.RunModal(), 0);
    EXPECT_THAT(panel.commands, ElementsAre(kRead));
    EXPECT_EQ(panel.exchanges, 1);
    EXPECT_EQ(panel.typedMidExchange, "abc");
}

INSTANTIATE_TEST_SUITE_P(Inputs, ExchangeInputTest,
                         ::testing::Values(MidExchangeInput{"TheSameButtonAgain", Click(kRead)},
                                           MidExchangeInput{"Enter", Enter()}, MidExchangeInput{"Escape", Escape()},
                                           MidExchangeInput{"CloseBox", CloseBox()},
                                           MidExchangeInput{"MenuItem", Menu(kAbout)},
                                           MidExchangeInput{"DoubleClick", DoubleClick(2, 2)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same inputs once the exchange is over reach the dialog: only the wait holds them.
TEST_F(SampleScriptedTest, CommandsReachTheDialogAgainOnceTheExchangeIsOver) {
    ReadingPanel panel;
    panel.release = true;
    backend.OnOpen(kPanelDialog, {Click(kRead), Click(kRead), Menu(kAbout), Escape(), End(0)});
    EXPECT_EQ(panel.RunModal(), 0);
    EXPECT_THAT(panel.commands, ElementsAre(kRead, kRead, kAbout, ui::kIdCancel));
    EXPECT_EQ(panel.exchanges, 2);
}

// A held key acts once: its repeats reach no dialog (the key that closed a box and is
// still down among them).
TEST_F(SampleScriptedTest, RepeatsOfAHeldKeyAreRefused) {
    ReadingPanel panel;
    backend.OnOpen(kPanelDialog, {Do([](ui::Dialog& d) {
                                      d.DeliverEnter(true);
                                      d.DeliverEscape(true);
                                      d.DeliverEnter(false);
                                  }),
                                  End(0)});
    panel.RunModal();
    EXPECT_THAT(panel.commands, ElementsAre(ui::kIdOk));
}

}  // namespace
}  // namespace kalvio::test
