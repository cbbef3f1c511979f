#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "SampleScriptedFixture.h"
#include "platform/MessageSink.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"

namespace kalvio::test {
namespace {

using namespace samples;
using namespace std::chrono_literals;
using namespace ui::script;
using platform::MessageAnswer;
using platform::MessageButtons;
using ::testing::ElementsAre;
using ::testing::SizeIs;

class WorkerTest : public SampleScriptedTest {};

// A console whose poller writes to the window and reports a lost line in a message box;
// "Остановить" clears the flag and waits for it.
class PollingConsole : public ui::Dialog {
public:
    explicit PollingConsole(std::chrono::milliseconds bound = 2s) : Dialog(PanelTemplate()), worker_(bound) {}
    std::atomic<bool> holdUp{false};  // the worker ignores the flag while set
    std::thread::id workerThread;
    std::vector<bool> stops;
    std::vector<bool> starts;
    ui::Worker& Poller() { return worker_; }

protected:
    void OnCommand(int id) override {
        if (id == kStart) starts.push_back(worker_.Start([this](const std::atomic<bool>& run) { Poll(run); }));
        if (id == kStop) stops.push_back(worker_.Stop());
        if (id == kExit && worker_.Stop()) EndDialog(0);
    }

private:
    void Poll(const std::atomic<bool>& run) {
        workerThread = std::this_thread::get_id();
        int cycle = 0;
        while (run || holdUp) {
            SetText(kState, std::to_string(++cycle));
            SetCell(kList, 0, 2, std::to_string(cycle));
            if (cycle == 3) platform::ShowMessage("Связь с устройством потеряна");
            std::this_thread::sleep_for(1ms);
        }
    }
    ui::Worker worker_;
};

TEST_F(WorkerTest, StoppingServesTheWorkersMessagesAndUpdates) {
    PollingConsole console;
    backend.OnOpen(kPanelDialog,
                   {Do([](ui::Dialog& d) { d.InsertRow(kList, 0, "1"); }), Menu(kStart),
                    WaitUntil([](ui::Dialog& d) { return d.Text(kState) >= "5"; }), Menu(kStop), Menu(kExit)});
    console.RunModal();
    EXPECT_THAT(console.stops, ElementsAre(true));
    EXPECT_FALSE(console.Poller().RunFlag());
    const auto shown = backend.Messages();
    ASSERT_THAT(shown, SizeIs(1));
    EXPECT_EQ(shown[0].text, "Связь с устройством потеряна");
    EXPECT_EQ(shown[0].thread, console.workerThread);
    EXPECT_NE(shown[0].thread, std::this_thread::get_id());
    EXPECT_EQ(console.Cell(kList, 0, 2), console.Text(kState));
}

// Past the bound the user hears of it once per stop, the window stays open and takes
// commands, nothing new starts over the stuck worker, and a later stop succeeds.
TEST_F(WorkerTest, AStopPastItsBoundTellsTheUserAndKeepsTheWindow) {
    PollingConsole console(30ms);
    console.holdUp = true;
    backend.OnOpen(kPanelDialog, {Menu(kStart), WaitUntil([](ui::Dialog& d) { return d.Text(kState) >= "5"; }),
                                  Menu(kStop), Menu(kExit), Menu(kStart), Do([&](ui::Dialog& d) {
                                      EXPECT_TRUE(console.Poller().Active());
                                      EXPECT_FALSE(d.Ended());
                                      console.holdUp = false;
                                  }),
                                  Menu(kStop), Menu(kExit)});
    console.RunModal();
    EXPECT_THAT(console.stops, ElementsAre(false, true));
    EXPECT_THAT(console.starts, ElementsAre(true, false));
    EXPECT_THAT(backend.MessageTexts(), ElementsAre("Связь с устройством потеряна", ui::Worker::kStuckMessage,
                                                    ui::Worker::kStuckMessage, ui::Worker::kStuckMessage));
    EXPECT_FALSE(console.Poller().Active());
}

// A body that returns by itself clears the flag; a job the window awaits needs no flag.
TEST_F(WorkerTest, AJobIsAwaitedAndItsEndClearsTheFlag) {
    ui::Worker job;
    std::atomic<int> runs{0};
    EXPECT_TRUE(job.Stop()) << "nothing ran";
    ASSERT_TRUE(job.Start([&](const std::atomic<bool>& run) { runs += run ? 1 : 100; }));
    EXPECT_TRUE(job.Await());
    EXPECT_EQ(runs, 1) << "the flag is set before the body starts";
    EXPECT_FALSE(job.RunFlag());
    EXPECT_FALSE(job.Active());
    ASSERT_TRUE(job.Start([&](const std::atomic<bool>&) { ++runs; }));
    EXPECT_TRUE(job.Await());
    EXPECT_EQ(runs, 2);
}

// A window thread that joins its worker without serving would deadlock on the worker's
// message box; the scripted backend turns that into a reported error.
TEST_F(WorkerTest, AWindowThreadThatBlocksWithoutServingIsCaught) {
    backend.SetMessageBound(50ms);
    class Blocking : public ui::Dialog {
    public:
        Blocking() : Dialog(ChoiceTemplate()) {}

    protected:
        void OnCommand(int id) override {
            if (id != kApply) return;
            std::thread worker([] { platform::ShowMessage("Нет связи с устройством"); });
            worker.join();
            EndDialog(1);
        }
    } dialog;
    backend.OnOpen(kChoiceDialog, {Click(kApply)});
    EXPECT_EQ(dialog.RunModal(), 1);
    EXPECT_THAT(
        backend.TakeErrors(),
        ElementsAre(
            "message box \"Нет связи с устройством\" of a worker was not served: the window thread is blocked"));
}

// A progress window: its worker steps the bar and ends the dialog; Escape is honoured
// only once the worker has ended.
class Progress : public ui::Dialog {
public:
    explicit Progress(int steps) : Dialog(PanelTemplate()), steps_(steps) {}

protected:
    void OnInitDialog() override {
        SetRange(kProgress, 0, steps_);
        worker_.Start([this](const std::atomic<bool>&) {
            for (int i = 0; i < steps_; ++i) StepIt(kProgress);
            EndDialog(1);
        });
    }
    void OnCancel() override {
        if (!worker_.Active()) EndDialog(ui::kIdCancel);
    }

private:
    int steps_;
    ui::Worker worker_;
};

TEST_F(WorkerTest, AWorkerEndsItsDialog) {
    Progress progress(21);
    EXPECT_EQ(progress.RunModal(), 1);  // no script: the worker alone ends it
    EXPECT_EQ(progress.Position(kProgress), 21);
}

TEST_F(WorkerTest, MessageAnswersComeFromTheScript) {
    backend.AnswerNext(MessageAnswer::Cancel);
    backend.AnswerNext(MessageAnswer::Cancel);
    std::vector<MessageAnswer> answers;
    std::thread worker([&] {
        answers.push_back(platform::ShowMessage("Записать?", MessageButtons::OkCancel));
        // a box with OK alone answers OK whatever the script says
        answers.push_back(platform::ShowMessage("Готово"));
        answers.push_back(platform::ShowMessage("Ещё?", MessageButtons::OkCancel));
    });
    worker.join();
    EXPECT_THAT(answers, ElementsAre(MessageAnswer::Cancel, MessageAnswer::Ok, MessageAnswer::Ok));
}

TEST_F(WorkerTest, SettersFromManyThreadsKeepEveryControlConsistent) {
    ui::Dialog panel(PanelTemplate());
    panel.SetColumns(kList, {{"a", 10}, {"b", 10}});
    for (int r = 0; r < 4; ++r) panel.InsertRow(kList, r, std::to_string(r));
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&panel, t] {
            for (int i = 0; i < 500; ++i) {
                panel.SetCell(kList, t, 1, std::to_string(i));
                panel.SetText(kState, std::to_string(i));
                panel.TakeChanges();
            }
        });
    for (auto& w : writers) w.join();
    for (int r = 0; r < 4; ++r) EXPECT_EQ(panel.Cell(kList, r, 1), "499");
    EXPECT_EQ(panel.Text(kState), "499");
}

}  // namespace
}  // namespace kalvio::test
