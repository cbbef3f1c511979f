// New settings the unit took: the indicator console reconnects, waiting out the reopen
// delay of its link in the progress dialog first, and polls again on the new link.
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>

#include "IndicatorFixture.h"
#include "NamedCase.h"
#include "platform/Sleeper.h"
#include "resources/ids/ProgressIds.h"

namespace kalvio::test {
namespace {

using indicator::CKalvioDlg;
using namespace std::chrono_literals;
namespace script = ui::script;
namespace progress = kalvio::ids::progress;

// Spends no time. Once armed, a thread that had not waited before is held at its
// one-second waits until Release: the reopen wait is still pending when the console
// reconnects, and the progress job starts only once the test watches its bar. Each
// such thread's waits are kept with the bar's position at each.
class ReopenHold : public platform::Sleeper {
public:
    using Wait = std::pair<long, int>;  // milliseconds, the bar's position (-1: not watched)

    ReopenHold() : previous_(platform::InstallSleeper(this)) {}
    ~ReopenHold() override {
        Release({});
        platform::InstallSleeper(previous_);
    }
    void Arm() {
        std::lock_guard lock(mutex_);
        armed_ = true;
    }
    // Lets every thread go; `bar` (while set) is read at each wait from then on.
    void Release(std::function<int()> bar) {
        std::lock_guard lock(mutex_);
        released_ = true;
        bar_ = std::move(bar);
        changed_.notify_all();
    }
    void Sleep(std::chrono::milliseconds duration) override {
        static std::atomic<int> threads{0};
        thread_local const int serial = ++threads;
        std::unique_lock lock(mutex_);
        if (!armed_) {
            before_.insert(serial);
            return;
        }
        if (before_.count(serial)) return;
        if (duration == 1s) changed_.wait(lock, [this] { return released_; });
        waits_[serial].push_back({static_cast<long>(duration.count()), bar_ ? bar_() : -1});
    }
    std::vector<std::vector<Wait>> WaitsOfNewThreads() {
        std::lock_guard lock(mutex_);
        std::vector<std::vector<Wait>> out;
        for (const auto& [serial, waits] : waits_) out.push_back(waits);
        return out;
    }

private:
    platform::Sleeper* previous_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false, released_ = false;
    std::set<int> before_;
    std::map<int, std::vector<Wait>> waits_;
    std::function<int()> bar_;
};

struct SettingsCase : NamedCase {
    int command;
    bool tcp;
    int reopenSeconds;  // 0: the console does not reconnect
};

class NewSettingsTaken : public IndicatorConsoleTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(NewSettingsTaken, RestartThePollingOnANewLinkAfterTheReopenDelay) {
    const auto c = GetParam();
    Serve({5, 7}, c.tcp);
    ReopenHold hold;
    int shown = 0;
    // Each says the unit took new settings.
    const auto changed = [&] {
        ++shown;
        return 1;
    };
    dialogs.shared.serialOptions = [&](const console::ConsoleSession&, int) { return changed(); };
    dialogs.ethernetOptions = [&](const console::ConsoleSession&) { return changed(); };
    dialogs.defaults = [&](const console::ConsoleSession&) { return changed(); };

    std::string text;
    ui::ScrollInfo bar;
    backend.OnOpen(progress::kTemplate, {script::Do([&](ui::Dialog& d) {
                       text = d.Text(progress::kText);
                       bar = d.GetScrollInfo(progress::kBar);
                       hold.Release([&d] { return d.Position(progress::kBar); });
                       // Watched until the last step; the dialog ends itself after it.
                       d.WaitServing([&] { return d.Position(progress::kBar) == c.reopenSeconds; }, 10s);
                       hold.Release({});
                   })});
    link::CConnect* before = nullptr;
    link::CConnect* after = nullptr;
    std::size_t sentBefore = 0;
    bool pollingAfter = false;
    backend.OnOpen(
        console_ids::kTemplate,
        {script::Menu(console_ids::kStart), WaitForCycles(), script::Do([&](ui::Dialog& d) {
             before = Console(d).Link();
             sentBefore = Traffic().size();
             hold.Arm();
         }),
         script::Menu(c.command), script::Do([&](ui::Dialog& d) {
             after = Console(d).Link();
             pollingAfter = Console(d).Polling().Polling();
             ASSERT_NE(after, nullptr);
             EXPECT_EQ(after->IsOpen(), 1);
         }),
         WaitForCycles(), script::Do([&](ui::Dialog&) { hold.Release({}); }), script::Menu(console_ids::kExit)});
    CKalvioDlg(dialogs).RunModal();

    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(pollingAfter);
    EXPECT_TRUE(backend.MessageTexts().empty());
    const auto traffic = Traffic();
    const bool configurationReread = std::find(traffic.begin() + static_cast<long>(sentBefore), traffic.end(),
                                               Seen{3, ind::kEntryCountRegister, 1, {}}) != traffic.end();
    if (c.reopenSeconds == 0) {
        EXPECT_EQ(after, before) << "the same link, never closed";
        EXPECT_FALSE(configurationReread);
        EXPECT_EQ(backend.Opened(), std::vector<int>{console_ids::kTemplate});
        return;
    }
    EXPECT_NE(after, before) << "a new link, the old one closed first";
    EXPECT_TRUE(configurationReread);
    EXPECT_EQ(backend.Opened(), (std::vector<int>{console_ids::kTemplate, progress::kTemplate}));
    // The wait job: one step a second over the link's delay, said in its text; the
    // dialog ends itself with 1 after the last step.
    EXPECT_EQ(text, "Идет подключение к устройству");
    EXPECT_EQ(bar.min, 0);
    EXPECT_EQ(bar.max, c.reopenSeconds);
    ASSERT_FALSE(backend.Closed().empty());
    EXPECT_EQ(backend.Closed().front().templateId, progress::kTemplate);
    EXPECT_EQ(backend.Closed().front().result, 1);
    std::vector<ReopenHold::Wait> steps;
    for (int s = 0; s < c.reopenSeconds; ++s) steps.push_back({1000, s});
    EXPECT_THAT(hold.WaitsOfNewThreads(), ::testing::Contains(steps)) << "the bar advances after each second";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, NewSettingsTaken,
                         ::testing::Values(SettingsCase{{"ComOptions"}, console_ids::kComOptions, false, 2},
                                           SettingsCase{{"TcpOptions"}, console_ids::kTcpOptions, true, 10},
                                           SettingsCase{{"DefaultsOverTcp"}, console_ids::kDefaults, true, 10},
                                           SettingsCase{{"DefaultsOverCom"}, console_ids::kDefaults, false, 2},
                                           // The lower line's settings leave the link to the PC as it was.
                                           SettingsCase{
                                               {"LowerLineOptions"}, console_ids::kLowerLineOptions, false, 0}),
                         kCaseName);

}  // namespace
}  // namespace kalvio::test
