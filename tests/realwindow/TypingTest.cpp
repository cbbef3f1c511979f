// What a user does to the real Qt windows of every dialog with more than one field or a
// drop-down list (the table of tests/typing): a click into each field in turn, typing
// with real key presses, one mouse click on the button. The window must receive what was
// typed where it was typed, and send and store exactly what the same input gives through
// the scripted backend.
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "ConsoleFixture.h"
#include "QtDriver.h"
#include "QtUser.h"
#include "SimTraffic.h"
#include "TypingCases.h"

namespace kalvio::test {
namespace {

using typing::Outcome;
using typing::TypingCase;
using typing::Window;

class TypingInRealWindows : public ConsoleTest, public ::testing::WithParamInterface<TypingCase> {
protected:
    // Opens the dialog on a fresh unit and fresh settings; `user` is in place first.
    Outcome RunOnce(const std::function<void(Outcome&)>& user) {
        const TypingCase& c = GetParam();
        RemoveSettings();
        link::RegisterBase = 0;
        SimulatedUnit session;
        if (c.unit == typing::Unit::Sensor) session.Serve(sim::Simulator::Sensor(1), false, c.deviceMode);
        if (c.unit == typing::Unit::Indicator) session.Serve(sim::Simulator::Indicator({5, 7, 9}), false, c.deviceMode);
        return typing::Run(c, session.link.get(), user);
    }

    Outcome Scripted() {
        return RunOnce([&](Outcome& outcome) { typing::Script(backend, GetParam(), outcome); });
    }

    Outcome InQt() {
        qt::QtBackend qtBackend;
        BoxAnswerer answerer;
        // A window the user's steps never get to close fails the test instead of hanging it.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&qtBackend, &guard] {
            ADD_FAILURE() << "a window was still open after the user's steps";
            if (qt::DialogWindow* top = qtBackend.TopWindow()) top->Model().EndDialog(ui::ScriptedBackend::kForcedEnd);
            guard.start(100);
        });
        guard.start(200000);
        Outcome outcome = RunOnce([&](Outcome& run) { ActInWindow(qtBackend, run, 0, nullptr); });
        outcome.messages = answerer.texts;
        return outcome;
    }

private:
    // Waits for window `index` to open (a window other than `previous`), then acts in it
    // as a user would.
    void ActInWindow(qt::QtBackend& qtBackend, Outcome& outcome, std::size_t index, qt::DialogWindow* previous) {
        const auto& windows = GetParam().windows;
        if (index >= windows.size()) return;
        auto* watch = new QTimer(qApp);
        QPointer<qt::DialogWindow> before(previous);
        QObject::connect(watch, &QTimer::timeout, watch, [=, this, &qtBackend, &outcome] {
            qt::DialogWindow* top = qtBackend.TopWindow();
            if (!top || top == before.data() || top->Model().TemplateId() != windows[index].templateId) return;
            if (windows[index].loaded && !windows[index].loaded(top->Model())) return;
            watch->stop();
            watch->deleteLater();
            Act(qtBackend, outcome, index, *top);
        });
        watch->start(10);
    }

    void Act(qt::QtBackend& qtBackend, Outcome& outcome, std::size_t index, qt::DialogWindow& window) {
        const Window& w = GetParam().windows[index];
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 2000));
        Settle();
        for (const typing::Field& f : w.fields) {
            QWidget* widget = window.ControlWidget(f.id);
            ASSERT_NE(widget, nullptr) << f.id;
            auto* combo = qobject_cast<QComboBox*>(widget);
            if (combo && !combo->isEditable())
                EXPECT_TRUE(ClickAndPick(combo, f.text)) << f.text;
            else
                ClickAndType(widget, f.text);
        }
        outcome.received.push_back(typing::Held(window.Model(), w));
        ActInWindow(qtBackend, outcome, index + 1, &window);
        QPointer<qt::DialogWindow> open(&window);
        QTest::mouseClick(window.ControlWidget(w.button), Qt::LeftButton);
        if (!w.closeWith) return;
        // Ready as the user sees it: the button itself is back, not only the model's state.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !open || (typing::Ready(open->Model(), w) && open->ControlWidget(w.closeWith)->isEnabled()); },
            60000));
        if (open) QTest::mouseClick(open->ControlWidget(w.closeWith), Qt::LeftButton);
    }
};

TEST_P(TypingInRealWindows, EachFieldGetsItsOwnTextAndOneClickActs) {
    const Outcome scripted = Scripted();
    const Outcome real = InQt();
    typing::ExpectSame(GetParam(), scripted, backend.MessageTexts(), real);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, TypingInRealWindows, ::testing::ValuesIn(typing::Cases()), kCaseName);

}  // namespace
}  // namespace kalvio::test
