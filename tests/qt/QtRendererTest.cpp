/*
 * Drives dialogs through real Qt widgets and compares what the screen shows with what the dialog's
 * model holds. RunModal blocks until the dialog ends, so a test hands its user actions to WhenOpen
 * first; they run inside the modal run, and the results they leave in locals are checked after it
 * returns. Message boxes block the same way, so WhenModal or a BoxAnswerer has to be in place
 * before the action that opens one. Tests with a ui::Worker add a second thread, which changes the
 * model or raises boxes while the window thread waits in Await or Stop.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QTimer>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include "QtDriver.h"
#include "QtUser.h"
#include "SampleDialogs.h"
#include "platform/MessageSink.h"
#include "ui/qt/ImageArea.h"
#include "ui/Worker.h"
#include "resources/Resources.h"
#include "resources/ids/ConnectionIds.h"
#include "resources/ids/StartIds.h"

namespace kalvio::test {
namespace {

using namespace samples;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

class QtRendererTest : public ::testing::Test {
protected:
    QtRendererTest() { InstallSampleResources(); }
    // Built before the constructor body above runs, and destroyed only after the test body, so a
    // test's local dialogs and workers are gone before it.
    qt::QtBackend backend;
};

// Ends with the code of the radio button clicked last, 3 or 5, and refuses to end through kApply
// while none has been clicked.
class ChoiceDialog : public ui::Dialog {
public:
    ChoiceDialog() : Dialog(ChoiceTemplate()) {}

protected:
    // Radio clicks only record a code; kApply alone gets past the early return. Clicking the
    // second button and then the first sets 5, then 3, and kApply ends with 3.
    void OnCommand(int id) override {
        if (id == kFirstRadio) code_ = 3;
        if (id == kSecondRadio) code_ = 5;
        if (id == kCancel) OnCancel();
        if (id != kApply) return;
        if (code_ == 0)
            platform::ShowMessage("Выберите тип устройства");
        else
            EndDialog(code_);
    }

private:
    // Zero stands for no choice yet, which works because neither radio button yields it.
    int code_ = 0;
};

TEST_F(QtRendererTest, ApplyWithoutChoiceWarnsThenTheClickedChoiceEndsTheRun) {
    ChoiceDialog dialog;
    QString caption, text;
    WhenOpen(backend, [&](qt::DialogWindow& window) {
        EXPECT_EQ(window.windowTitle(), "Выбор устройства - Kalvio");
        // Armed before the click on kApply: that click runs the handler, which stays inside
        // ShowMessage until the box is answered.
        WhenModal([&](QWidget& box) {
            caption = box.windowTitle();
            text = static_cast<QMessageBox&>(box).text();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        QTest::mouseClick(WidgetOf<QPushButton>(window, kApply), Qt::LeftButton);
        // The warning branch leaves the dialog running, so the same window can take the choice
        // that follows.
        EXPECT_FALSE(dialog.Ended());
        // The order matters: had the later click on the first button been lost, the run would end
        // with 5 instead of 3.
        QTest::mouseClick(WidgetOf<QRadioButton>(window, kSecondRadio), Qt::LeftButton);
        QTest::mouseClick(WidgetOf<QRadioButton>(window, kFirstRadio), Qt::LeftButton);
        // one of a group at a time, as the template groups them
        EXPECT_FALSE(WidgetOf<QRadioButton>(window, kSecondRadio)->isChecked());
        // Return goes to the window, not to a button. The run can end with 3 only if the key
        // arrives as kApply.
        QTest::keyClick(&window, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.RunModal(), 3);
    EXPECT_EQ(caption, "Kalvio");
    EXPECT_EQ(text, "Выберите тип устройства");
    EXPECT_TRUE(dialog.IsChecked(kFirstRadio));
}

// Clicking the radio button already chosen leaves it chosen on screen, as it stays in the
// dialog's state (a lone Qt button would turn itself off), in both dialogs that have them.
TEST_F(QtRendererTest, ClickingTheChosenRadioButtonAgainKeepsScreenAndStateAlike) {
    struct RadioCase {
        int templateId, clicked, other;
    };
    namespace start = ids::start;
    namespace connection = ids::connection;
    // Both buttons of a pair take the clicked role, so whichever is chosen at the start, one of
    // the two cases has to move the choice.
    for (const RadioCase c : {RadioCase{start::kTemplate, start::kSensorChoice, start::kIndicatorChoice},
                              {start::kTemplate, start::kIndicatorChoice, start::kSensorChoice},
                              {connection::kTemplate, connection::kComRadio, connection::kIpRadio},
                              {connection::kTemplate, connection::kIpRadio, connection::kComRadio}}) {
        SCOPED_TRACE(::testing::Message() << "template " << c.templateId << ", radio " << c.clicked);
        ui::Dialog dialog(resources::DialogTemplateById(c.templateId));
        // Both start opposite to what is expected, so the test fails if the actions never run.
        bool shown = false, otherShown = true;
        WhenOpen(backend, [&](qt::DialogWindow& window) {
            auto* radio = WidgetOf<QRadioButton>(window, c.clicked);
            QTest::mouseClick(radio, Qt::LeftButton);
            // This second click is the one under test; the first only makes sure that the button
            // is already chosen.
            QTest::mouseClick(radio, Qt::LeftButton);
            window.Sync();
            shown = radio->isChecked();
            otherShown = WidgetOf<QRadioButton>(window, c.other)->isChecked();
            dialog.EndDialog(0);
        });
        dialog.RunModal();
        EXPECT_TRUE(dialog.IsChecked(c.clicked));
        EXPECT_FALSE(dialog.IsChecked(c.other));
        EXPECT_TRUE(shown);
        EXPECT_FALSE(otherShown);
    }
}

// Reads the typed text back through the model, as a dialog's handler does.
class Panel : public ui::Dialog {
public:
    Panel() : Dialog(PanelTemplate()) {}
    // Stays -1 until kRead is handled, which tells a lost click from a number read.
    int count = -1;
    std::vector<std::pair<int, int>> doubleClicks;

protected:
    void OnCommand(int id) override {
        // Nine digits at most keep the value inside a 32-bit int: 999999999 fits, while ten digits
        // may not.
        if (id == kRead) count = FieldInteger(kCount, 9);
        if (id == kExit) EndDialog(0);
    }
    void OnDoubleClick(int x, int y) override { doubleClicks.emplace_back(x, y); }
    // Moves the thumb for a request to the right end only. Other requests leave the position
    // alone, so the bar on screen has to return to it.
    void OnScroll(int id, ui::ScrollRequest request, int) override {
        if (id == kScroll && request == ui::ScrollRequest::Right) SetPosition(kScroll, 400);
    }
};

TEST_F(QtRendererTest, TypingClickingAndTheMenuReachTheModel) {
    Panel panel;
    // Greyed before the run starts, so the window has to take the state from the model when it
    // opens.
    panel.EnableMenuItem(kStop, false);
    WhenOpen(backend, [&](qt::DialogWindow& window) {
        auto* field = WidgetOf<QLineEdit>(window, kCount);
        // The template's field already holds "10"; without the selection the typed digits would
        // join it instead of replacing it.
        field->selectAll();
        QTest::keyClicks(field, "1234567890x");
        QTest::mouseClick(WidgetOf<QPushButton>(window, kRead), Qt::LeftButton);
        // greyed items are shown greyed
        std::map<QString, bool> enabled;
        for (QAction* popup : window.MenuBar()->actions())
            for (QAction* item : popup->menu()->actions()) enabled[item->text()] = item->isEnabled();
        EXPECT_FALSE(enabled["Остановить"]);
        EXPECT_TRUE(enabled["Запустить"]);
        // Triggering the item must arrive as kExit, the one command here that ends the dialog;
        // otherwise RunModal would not return.
        for (QAction* popup : window.MenuBar()->actions())
            for (QAction* item : popup->menu()->actions())
                if (item->text() == "Выход") item->trigger();
    });
    EXPECT_EQ(panel.RunModal(), 0);
    // the field takes digits only, and a nine-character read drops the tenth
    EXPECT_EQ(panel.Text(kCount), "1234567890");
    EXPECT_EQ(panel.count, 123456789);
}

TEST_F(QtRendererTest, DoubleClicksPassThroughLampsButNotButtons) {
    Panel panel;
    WhenOpen(backend, [&](qt::DialogWindow& window) {
        const ui::Rect lamp = panel.ControlRect(kLampA);
        // The point is in client-area coordinates, hence the lamp's corner plus 3 and 4, and the
        // handler must receive the same pair.
        QTest::mouseDClick(window.ClientArea(), Qt::LeftButton, {}, QPoint(lamp.left + 3, lamp.top + 4));
        // Must add nothing to doubleClicks, since ElementsAre below accepts exactly one entry.
        QTest::mouseDClick(WidgetOf<QPushButton>(window, kRead), Qt::LeftButton);
        panel.EndDialog(0);
    });
    panel.RunModal();
    const ui::Rect lamp = panel.ControlRect(kLampA);
    EXPECT_THAT(panel.doubleClicks, ElementsAre(std::pair{lamp.left + 3, lamp.top + 4}));
}

TEST_F(QtRendererTest, ScrollBarsStayWhereTheHandlerPutsThem) {
    Panel panel;
    panel.SetScrollInfo(kScroll, {0, 400, 200, 0});
    int shown = -1;
    WhenOpen(backend, [&](qt::DialogWindow& window) {
        auto* bar = WidgetOf<QScrollBar>(window, kScroll);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);  // ignored by the handler
        EXPECT_EQ(bar->value(), 0);
        // Has to reach the handler as ScrollRequest::Right, which then asks for position 400.
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        shown = bar->value();
        panel.EndDialog(0);
    });
    panel.RunModal();
    // With a range of 0 to 400 and a page of 200, the last position is 400 - 200 + 1 = 201, so the
    // 400 asked for is cut to that.
    EXPECT_EQ(panel.Position(kScroll), 201);
    EXPECT_EQ(shown, 201);
}

// A failure warns, a change the unit or the disk confirmed informs, a question asks.
TEST_F(QtRendererTest, EachKindOfMessageCarriesItsOwnSign) {
    struct Case {
        const char* name;
        std::function<void()> show;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {"failure", [] { platform::ShowMessage("Данные не записаны"); }, QMessageBox::Warning},
        {"confirmed", [] { platform::ShowInformation("Данные записаны"); }, QMessageBox::Information},
        {"question", [] { platform::ShowMessage("Записать настройки?", platform::MessageButtons::OkCancel); },
         QMessageBox::Question},
    };
    for (const Case& c : cases) {
        // Empty until a box has been seen, so a message that opens none fails the comparison.
        std::optional<QMessageBox::Icon> icon;
        WhenModal([&](QWidget& box) {
            icon = static_cast<QMessageBox&>(box).icon();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        // Returns only once the box is answered, so the icon is already recorded when it is
        // compared.
        c.show();
        EXPECT_EQ(icon, c.icon) << c.name;
    }
}

// A worker fills the window and asks a question while the window thread waits for it.
TEST_F(QtRendererTest, AWorkerUpdatesControlsAndAsksWhileTheWindowWaits) {
    Panel panel;
    panel.SetColumns(kList, {{"Номер регистра", 60}, {"Название регистра", 200}, {"Значение", 80}});
    ui::Worker worker;
    std::thread::id askedOn;
    // Starts as Ok because Escape must produce Cancel; a question never answered would leave Ok
    // and fail.
    platform::MessageAnswer answer = platform::MessageAnswer::Ok;
    bool finished = false;
    QString label, cell, boxText;
    ui::Image lampImage(25, 25, {0, 160, 0});
    WhenOpen(backend, [&](qt::DialogWindow& window) {
        WhenModal([&](QWidget& box) {
            boxText = static_cast<QMessageBox&>(box).text();
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        // Runs on the worker's thread and touches the model only; the widgets are read later on
        // the window thread.
        worker.Start([&](const std::atomic<bool>&) {
            panel.SetText(kState, "42.5");
            panel.InsertRow(kList, 0, "1");
            panel.SetCell(kList, 0, 2, "513");
            panel.SetImage(kLampA, lampImage);
            askedOn = std::this_thread::get_id();
            answer = platform::ShowMessage("Записать настройки?", platform::MessageButtons::OkCancel);
        });
        // Has to serve window events while it waits: the worker cannot finish until its box is
        // answered on this thread.
        finished = worker.Await();
        // Lets updates still queued for the window reach the widgets before they are read.
        QApplication::processEvents();
        label = WidgetOf<QLabel>(window, kState)->text();
        auto* list = WidgetOf<QTreeWidget>(window, kList);
        cell = list->topLevelItem(0)->text(2);
        // a user's column width survives the next refresh of the values
        list->setColumnWidth(1, 300);
        panel.SetCell(kList, 0, 2, "514");
        window.Sync();
        EXPECT_EQ(list->columnWidth(1), 300);
        EXPECT_EQ(list->topLevelItem(0)->text(2), "514");
        const QImage lamp = window.ControlWidget(kLampA)->grab().toImage();
        // Pixel (12, 12) is the centre of the 25 by 25 picture, away from its edges.
        EXPECT_EQ(QColor(lamp.pixel(12, 12)), QColor(0, 160, 0));
        panel.EndDialog(0);
    });
    panel.RunModal();
    EXPECT_TRUE(finished);
    EXPECT_NE(askedOn, std::this_thread::get_id());
    EXPECT_EQ(answer, platform::MessageAnswer::Cancel);
    EXPECT_EQ(boxText, "Записать настройки?");
    EXPECT_EQ(label, "42.5");
    EXPECT_EQ(cell, "513");
}

// A timer served inside a stop's wait that starts the worker again is refused, so the
// stop ends instead of waiting for good on a worker it did not ask to stop.
TEST_F(QtRendererTest, NoWorkerStartsWhileAStopWaits) {
    Panel panel;
    ui::Worker worker;
    std::atomic<bool> release{false};
    // Three outcomes are kept apart: empty if the timer never came, false if the start was
    // refused, true if it was accepted.
    std::optional<bool> startedInside;
    bool stopped = false;
    WhenOpen(backend, [&](qt::DialogWindow&) {
        // Ignores the stop flag and watches release instead, so Stop is still waiting when the
        // timer fires.
        worker.Start([&](const std::atomic<bool>&) {
            while (!release) std::this_thread::sleep_for(1ms);
        });
        QTimer::singleShot(20, qApp, [&] {
            // Tried before release is set, while the first job is certainly still running. The
            // next line then lets Stop finish.
            startedInside = worker.Start([](const std::atomic<bool>&) {});
            release = true;
        });
        stopped = worker.Stop();
        panel.EndDialog(0);
    });
    panel.RunModal();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(startedInside, std::optional<bool>(false));
    EXPECT_FALSE(worker.Active());
}

// The engineer reads the worker's box for longer than the worker's bound: the worker
// was waiting for the user, not stuck.
TEST_F(QtRendererTest, AWorkersOpenBoxDoesNotCountAgainstItsBound) {
    Panel panel;
    // The bound is 100 ms, the box stays open for about 400 ms and the worker's own work takes
    // about 20 ms. Counting the box would make Await fail; leaving it out keeps well inside the
    // bound.
    ui::Worker worker(100ms);
    BoxAnswerer answerer(400ms);
    bool finished = false;
    WhenOpen(backend, [&](qt::DialogWindow&) {
        worker.Start([](const std::atomic<bool>&) {
            platform::ShowMessage("Устройство не подключено");
            std::this_thread::sleep_for(20ms);
        });
        finished = worker.Await();
        panel.EndDialog(0);
    });
    panel.RunModal();
    EXPECT_TRUE(finished);
    EXPECT_THAT(answerer.texts, ElementsAre("Устройство не подключено"));
}

// A worker's own time still counts: one that never ends is reported once its own time,
// box excluded, has passed the bound.
TEST_F(QtRendererTest, AWorkerStuckAfterItsBoxIsStillReported) {
    Panel panel;
    ui::Worker worker(150ms);
    BoxAnswerer answerer(300ms);
    std::atomic<bool> release{false};
    bool finished = true;
    WhenOpen(backend, [&](qt::DialogWindow&) {
        worker.Start([&](const std::atomic<bool>&) {
            platform::ShowMessage("Устройство не подключено");
            while (!release) std::this_thread::sleep_for(1ms);
        });
        // Gives up with false while the worker is still looping. Its report is a box too, which
        // the same answerer closes, hence the second text expected below.
        finished = worker.Await();
        release = true;
        // Waits again after the release, so the worker has left the loop that reads the local flag
        // before the test goes on.
        worker.Await();
        panel.EndDialog(0);
    });
    panel.RunModal();
    EXPECT_FALSE(finished);
    EXPECT_THAT(answerer.texts, ElementsAre("Устройство не подключено", ui::Worker::kStuckMessage));
}

// The window closes while its worker is about to report a second failure: the worker's
// owner goes away, and its box is still shown and answered so that the worker can end.
TEST_F(QtRendererTest, ADialogClosedWhileItsWorkerReportsASecondFailureEnds) {
    class Reporting : public ui::Dialog {
    public:
        Reporting() : Dialog(PanelTemplate()) {}
        // Atomic because the worker sets it while the window thread polls it.
        std::atomic<bool> firstAnswered{false};

    protected:
        void OnInitDialog() override {
            // The job uses this dialog through `this` and loops until run turns false. No code
            // here stops it by name, so ending or destroying the dialog has to.
            worker_.Start([this](const std::atomic<bool>& run) {
                platform::ShowMessage("Устройство не подключено");
                firstAnswered = true;
                while (run) std::this_thread::sleep_for(1ms);
                platform::ShowMessage("Связь с устройством потеряна");
            });
        }

    private:
        // Declared after firstAnswered and so destroyed before it, and before the Dialog base.
        ui::Worker worker_;
    };
    // Lives outside the block below, so it can still answer the second box while the dialog is
    // being torn down.
    BoxAnswerer answerer;
    {
        Reporting dialog;
        WhenOpen(backend, [&](qt::DialogWindow&) {
            // Serves events while waiting, so the first box can be shown and answered. Ending only
            // after that places the close between the two messages.
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.firstAnswered.load(); }, 5000));
            dialog.EndDialog(0);
        });
        dialog.RunModal();
    }
    EXPECT_THAT(answerer.texts, ElementsAre("Устройство не подключено", "Связь с устройством потеряна"));
}

TEST_F(QtRendererTest, AnEndFromAWorkerClosesTheWindow) {
    Panel panel;
    ui::Worker worker;
    WhenOpen(backend, [&](qt::DialogWindow&) {
        // The window's callback returns straight after this start, so the result 1 can only come
        // from the worker's EndDialog.
        worker.Start([&](const std::atomic<bool>&) {
            panel.StepIt(kProgress);
            panel.EndDialog(1);
        });
    });
    EXPECT_EQ(panel.RunModal(), 1);
}

// A dialog that puts the keyboard focus into its first field whenever it repaints, and
// refuses "Чтение" with a message box: typing elsewhere and clicking stay where the user
// put them, and the refusal brings the focus back.
TEST_F(QtRendererTest, FocusMovesOnOpenAndAfterABoxNeverWhileTyping) {
    class Focusing : public ui::Dialog {
    public:
        Focusing() : Dialog(PanelTemplate()) {}
        int reads = 0;

    protected:
        // Asks for the focus again on repaints, including those that typing into the other field
        // causes; these requests must not pull the user out of it.
        void OnPaint() override { SetFocus(kCount); }
        void OnCommand(int id) override {
            if (id != kRead) return;
            ++reads;
            platform::ShowMessage("Неверное значение");
        }
    } dialog;
    bool openedInCount = false, typedStays = false, backInCount = false;
    WhenOpen(backend, [&](qt::DialogWindow& window) {
        window.activateWindow();
        // Focus arrives through window-system events, so it is waited for, up to 5 seconds, rather
        // than read at once.
        openedInCount = QTest::qWaitFor([&] { return window.ControlWidget(kCount)->hasFocus(); }, 5000);
        QWidget* name = window.ControlWidget(kName);
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClicks(name, "abc");
        // Everything typing and clicking caused has been painted and handled.
        QTest::qWait(100);
        typedStays = name->hasFocus();
        WhenModal([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Return); });
        QTest::mouseClick(window.ControlWidget(kRead), Qt::LeftButton);
        // What a window manager does once the box has gone.
        window.activateWindow();
        backInCount = QTest::qWaitFor([&] { return window.ControlWidget(kCount)->hasFocus(); }, 5000);
        dialog.EndDialog(0);
    });
    dialog.RunModal();
    EXPECT_TRUE(openedInCount);
    EXPECT_TRUE(typedStays);
    EXPECT_EQ(dialog.Text(kName), "abc");
    // Still the template's text, which shows that none of the typed letters landed in the first
    // field.
    EXPECT_EQ(dialog.Text(kCount), "10");
    EXPECT_EQ(dialog.reads, 1);
    EXPECT_TRUE(backInCount);
    EXPECT_EQ(dialog.Focus(), kCount);
}

TEST_F(QtRendererTest, ADialogEndedWhileOpeningReturnsAtOnce) {
    class Refusing : public ui::Dialog {
    public:
        Refusing() : Dialog(ChoiceTemplate()) {}

    protected:
        // Ends the run before any user action. No WhenOpen is set up here, so a dialog that stayed
        // open would block the test.
        void OnInitDialog() override { EndDialog(4); }
    } dialog;
    EXPECT_EQ(dialog.RunModal(), 4);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(QtRendererTest, ModalRunsNest) {
    std::vector<int> order;
    // Sets up the next window, which on opening sets up and runs the one inside it, down to depth
    // 3. The innermost ends first, so the results are pushed as 3, 2, 1.
    std::function<void(int)> openNext = [&](int depth) {
        // The depth is copied because the callback runs after this call has returned; openNext and
        // order belong to the test body and can be referenced.
        WhenOpen(backend, [&, depth](qt::DialogWindow& window) {
            if (depth < 3) {
                // Must come before the inner RunModal, which would otherwise have nothing to end
                // it.
                openNext(depth + 1);
                ChoiceDialog inner;
                order.push_back(inner.RunModal());
            }
            // Ends the dialog shown in this window, reached through the window because the
            // caller's dialog has no name here.
            window.Model().EndDialog(depth);
        });
    };
    openNext(1);
    ChoiceDialog outer;
    order.push_back(outer.RunModal());
    EXPECT_THAT(order, ElementsAre(3, 2, 1));
}

}  // namespace
}  // namespace kalvio::test
