// Input through the X server itself (the mouse and the keyboard, as xdotool gives them)
// while an exchange a button started is running: the window takes it at once (a field
// takes typing), the dialog's commands are refused at once, nothing runs after the
// exchange. Only a real windowing system queues input the way a hand gives it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "QtDriver.h"
#include "platform/ui/Worker.h"
#include "resources/Resources.h"
#include "resources/ids/ConnectionIds.h"

namespace kalvio::test {
namespace {

namespace cn = ids::connection;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

// "Применить" runs one exchange off the window thread and waits for it, as the service
// dialogs do; it lasts until the test lets it end. Every command is kept.
class ExchangeDialog : public ui::Dialog {
public:
    ExchangeDialog() : Dialog(resources::DialogTemplateById(cn::kTemplate)) {}
    std::atomic<bool> release{false};
    std::vector<int> commands;

protected:
    void OnCommand(int id) override {
        commands.push_back(id);
        if (id == cn::kApply)
            ui::RunOffWindow(traffic_, [this] {
                while (!release) std::this_thread::sleep_for(1ms);
            });
    }
    void OnOK() override { commands.push_back(ui::kIdOk); }
    void OnCancel() override { commands.push_back(ui::kIdCancel); }

private:
    ui::Worker traffic_;
};

QString At(QWidget* widget) {
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    return QString::number(centre.x()) + " " + QString::number(centre.y());
}

TEST(ExchangeInputOnX, InputMidExchangeIsTakenAtOnceAndItsCommandsRefused) {
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (QGuiApplication::platformName() != "xcb" || xdotool.isEmpty()) GTEST_SKIP() << "needs an X server and xdotool";
    resources::InstallResources();
    qt::QtBackend backend;
    ExchangeDialog dialog;
    std::string typedMidExchange;
    WhenOpen(backend, [&](qt::DialogWindow& window) {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 2000));
        auto* apply = WidgetOf<QPushButton>(window, cn::kApply);
        auto* field = WidgetOf<QLineEdit>(window, cn::kUnitField);
        // Inside the exchange's wait, where only the wait turns the event loop (no
        // waiting helper of the test's may serve input in its place): the X server
        // queues the input for the window, a timer looks for the typed digit.
        auto* look = new QTimer(&window);
        QObject::connect(look, &QTimer::timeout, &window, [&, look, started = std::chrono::steady_clock::now()] {
            if (dialog.Text(cn::kUnitField) != "7" && std::chrono::steady_clock::now() - started < 3s) return;
            look->stop();
            typedMidExchange = dialog.Text(cn::kUnitField);
            dialog.release = true;
        });
        QTimer::singleShot(10, &window, [&, apply, field, look] {
            const QString script =
                "mousemove " + At(apply) + " click 1 key Escape key Return mousemove " + At(field) + " click 1 type 7";
            // Spawned, not forked by QProcess: ThreadSanitizer's runtime fails on Qt's fork.
            std::vector<std::string> argv{xdotool.toStdString()};
            for (const QString& word : script.split(' ')) argv.push_back(word.toStdString());
            std::string output;
            ChildProcess::Run(argv, output, 30s);
            look->start(5);
        });
        QTest::mouseClick(apply, Qt::LeftButton);
        // anything kept back comes now
        QTest::qWait(200);
        dialog.EndDialog(0);
    });
    dialog.RunModal();
    EXPECT_EQ(typedMidExchange, "7") << "the window held the user's input during the exchange";
    EXPECT_THAT(dialog.commands, ElementsAre(cn::kApply));
}

}  // namespace
}  // namespace kalvio::test
