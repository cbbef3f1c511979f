// Input given to real Qt widgets while an exchange a button started is running: the
// window takes it at once (a field takes typing), the dialog's commands are refused at
// once, and nothing is kept and run after the exchange.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

#include "QtDriver.h"
#include "SampleDialogs.h"
#include "platform/ui/Worker.h"

namespace kalvio::test {
namespace {

using namespace samples;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

class ExchangeInputQtTest : public ::testing::Test {
protected:
    ExchangeInputQtTest() { InstallSampleResources(); }
    qt::QtBackend backend;
};

// "Чтение" runs one exchange off the window thread and waits for it, as the service
// dialogs do; it lasts until the test lets it end. Every command is kept.
class ReadingPanel : public ui::Dialog {
public:
    ReadingPanel() : Dialog(PanelTemplate()) {}
    std::atomic<bool> release{false};
    std::vector<int> commands;

protected:
    void OnCommand(int id) override {
        commands.push_back(id);
        if (id == kRead)
            ui::RunOffWindow(traffic_, [this] {
                while (!release) std::this_thread::sleep_for(1ms);
            });
    }
    void OnOK() override { commands.push_back(ui::kIdOk); }
    void OnCancel() override { commands.push_back(ui::kIdCancel); }
    void OnClose() override { commands.push_back(-1); }

private:
    ui::Worker traffic_;
};

TEST_F(ExchangeInputQtTest, InputMidExchangeIsTakenAtOnceAndItsCommandsRefused) {
    ReadingPanel panel;
    std::string typedMidExchange;
    WhenOpen(backend, [&](qt::DialogWindow& window) {
        // The user acts while the exchange runs: the timer comes inside the wait.
        QTimer::singleShot(10, &window, [&] {
            QTest::mouseClick(WidgetOf<QPushButton>(window, kRead), Qt::LeftButton);
            QTest::keyClick(&window, Qt::Key_Escape);
            QTest::keyClick(&window, Qt::Key_Return);
            window.close();
            QTest::keyClicks(WidgetOf<QLineEdit>(window, kName), "abc");
            typedMidExchange = panel.Text(kName);
            panel.release = true;
        });
        QTest::mouseClick(WidgetOf<QPushButton>(window, kRead), Qt::LeftButton);
        QApplication::processEvents();
        panel.EndDialog(0);
    });
    EXPECT_EQ(panel.RunModal(), 0);
    EXPECT_THAT(panel.commands, ElementsAre(kRead));
    EXPECT_EQ(typedMidExchange, "abc");
}

// A held key acts once: its repeats reach no dialog, so a key that closed a box and is
// still down does not press a button behind it.
TEST_F(ExchangeInputQtTest, RepeatsOfAHeldKeyReachNoDialog) {
    ReadingPanel panel;
    panel.release = true;
    WhenOpen(backend, [&](qt::DialogWindow& window) {
        for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(&window, &repeat);
        }
        QTest::keyClick(&window, Qt::Key_Escape);
        panel.EndDialog(0);
    });
    panel.RunModal();
    EXPECT_THAT(panel.commands, ElementsAre(ui::kIdCancel));
}

}  // namespace
}  // namespace kalvio::test
