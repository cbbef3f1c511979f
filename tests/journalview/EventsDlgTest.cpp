// "События" on the scripted backend: what it lists and marks, how it filters, and how
// an engineer acknowledges, once named.
#include <gmock/gmock.h>

#include "ConsoleFixture.h"
#include "ReadingsFolder.h"
#include "events/EventLog.h"
#include "journalview/EventsDlg.h"
#include "options/Engineer.h"
#include "platform/RegistryKey.h"
#include "link/ConnectionSettings.h"
#include "resources/ids/EngineerIds.h"

namespace kalvio::test {
namespace {

namespace script = ui::script;
namespace id = ids::event_log;
using events::EventKind;
using journalview::CEventsDlg;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Both stamps carry milliseconds and an offset; the list shows them as "2026-12-15 03:00:00
// +03:00", with the fraction dropped and blanks around the time.
constexpr const char* kNight = "2026-12-15T03:00:00.000+03:00";
constexpr const char* kLater = "2026-12-15T03:05:00.000+03:00";

// Each test gets a log already holding three events and drives the window over it by a script. Run
// plays the steps and closes the window; the checks then read dialog_, which outlives its modal
// run.
class EventsDlgTest : public ConsoleTest, protected ReadingsFolder {
protected:
    // Listed newest first, the three events become row 0 the lost link, row 1 the threshold's end
    // and row 2 the exceeded threshold. The row and unit numbers in the tests count on this order.
    EventsDlgTest() {
        // A night of one unit: an alarm, its end, a lost link and its return.
        EXPECT_EQ(log.Append({{kNight, "адрес 5", EventKind::Threshold1Exceeded, 0, "12.5"}}), 0);
        // These two share one time, so the order of appending decides between them: the lost link,
        // appended last, is listed above the threshold's end.
        EXPECT_EQ(log.Append({{kLater, "адрес 5", EventKind::Threshold1Cleared, 0, "3"},
                              {kLater, "адрес 6", EventKind::LinkLost, 0, ""}}),
                  0);
    }
    // Opens the window on the log, runs `steps`, closes it.
    CEventsDlg& Run(std::vector<ui::Step> steps) {
        // Added after the test's own steps, so each run ends with the result checked below.
        steps.push_back(script::Click(ui::kIdCancel));
        backend.OnOpen(id::kTemplate, std::move(steps));
        // Replaces the window of the previous Run, so a reference returned earlier must not be
        // used after this. The log stays, and a new window sees what an earlier one acknowledged.
        dialog_ = std::make_unique<CEventsDlg>(log);
        EXPECT_EQ(dialog_->RunModal(), ui::kIdCancel);
        return *dialog_;
    }
    // Needs a Run first, as dialog_ starts out null. An empty cell still leaves its bar: a row
    // that needs no acknowledgement ends in "|".
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int r = 0; r < dialog_->RowCount(id::kList); ++r) {
            std::string row;
            for (int c = 0; c < 5; ++c) row += (c ? "|" : "") + dialog_->Cell(id::kList, r, c);
            rows.push_back(row);
        }
        return rows;
    }
    // Opens nothing itself: it scripts the name window for when an acknowledgement asks, so it
    // must come before Run.
    void NameTheEngineer(const std::string& name) {
        backend.OnOpen(ids::engineer::kTemplate,
                       {script::Type(ids::engineer::kName, name), script::Click(ids::engineer::kOk)});
    }

    // Declared before dialog_, so the window built on this log is destroyed first.
    events::EventLog log{folder / "events"};
    std::unique_ptr<CEventsDlg> dialog_;
};

TEST_F(EventsDlgTest, ListsNewestFirstWithTheAlarmsThatWaitMarked) {
    const CEventsDlg& d = Run({});
    EXPECT_THAT(Rows(), ElementsAre("2026-12-15 03:05:00 +03:00|адрес 6|Нет связи||не квитировано",
                                    "2026-12-15 03:05:00 +03:00|адрес 5|Ниже порога 1|3|",
                                    "2026-12-15 03:00:00 +03:00|адрес 5|Превышен порог 1|12.5|не квитировано"));
    EXPECT_EQ(d.Text(id::kStatus), "Показано событий: 3 из 3; ожидают квитирования: 2");
    // Units come in the order of their newest event, so entry 1 is "адрес 6" and entry 2 "адрес
    // 5".
    EXPECT_THAT(d.Items(id::kUnit), ElementsAre(journalview::kAllUnits, "адрес 6", "адрес 5"));
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
}

TEST_F(EventsDlgTest, FiltersByUnitKindAndPeriod) {
    // "адрес 5" has the alarm and its end, hence two rows. Each Run builds a new window, so this
    // filter does not carry over to the next one.
    Run({script::Select(id::kUnit, 2), script::Click(id::kShow)});
    EXPECT_EQ(Rows().size(), 2u);
    // The kinds follow "all" in the order they are listed: "Нет связи" is the third.
    Run({script::Select(id::kKind, 3), script::Click(id::kShow)});
    EXPECT_THAT(Rows(), ElementsAre(HasSubstr("адрес 6|Нет связи")));
    Run({script::Type(id::kFrom, "2026-12-16"), script::Click(id::kShow)});
    EXPECT_THAT(Rows(), IsEmpty());
    // The filter changes the first figure alone; the total and the alarms that wait are counted
    // over the whole log.
    EXPECT_EQ(dialog_->Text(id::kStatus), "Показано событий: 0 из 3; ожидают квитирования: 2");
}

TEST_F(EventsDlgTest, TheFirstAcknowledgementAsksWhoOnceAndNamesThemAfterwards) {
    // The blanks around the name are there to be trimmed before it is stored.
    NameTheEngineer("  Иванов И. И. ");
    Run({script::Select(id::kList, 2), script::Click(id::kAcknowledge)});
    EXPECT_EQ(options::StoredEngineer(), "Иванов И. И.");
    EXPECT_THAT(dialog_->Cell(id::kList, 2, 4), HasSubstr(", Иванов И. И."));
    EXPECT_EQ(dialog_->Text(id::kStatus), "Показано событий: 3 из 3; ожидают квитирования: 1");
    // Kept in the log, so another window sees it; the name is not asked again.
    Run({script::Click(id::kAcknowledgeAll)});
    // One name window among three openings: the second acknowledgement used the stored name.
    EXPECT_THAT(backend.Opened(), ElementsAre(id::kTemplate, ids::engineer::kTemplate, id::kTemplate));
    const auto logged = log.Read();
    // The check runs both ways: the two alarms are acknowledged, and the threshold's end is left
    // without a mark.
    for (const auto& e : logged)
        EXPECT_EQ(e.Acknowledged(), events::IsAlarm(e.event.kind)) << e.event.time << " " << e.event.unit;
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
}

TEST_F(EventsDlgTest, SaysWhatCannotBeAcknowledged) {
    struct Case {
        std::vector<ui::Step> steps;
        const char* message;
    };
    NameTheEngineer("Иванов");
    // Uses up both alarms, so that the last case finds none waiting, and stores the name, so that
    // the cases open no window for it.
    Run({script::Click(id::kAcknowledgeAll)});
    // In turn: nothing selected, row 1 (the threshold's end, which is no alarm), and no alarm
    // left.
    const Case cases[] = {
        {{script::Click(id::kAcknowledge)}, CEventsDlg::kChooseEvent},
        {{script::Select(id::kList, 1), script::Click(id::kAcknowledge)}, CEventsDlg::kNeedsNone},
        {{script::Click(id::kAcknowledgeAll)}, CEventsDlg::kNoneAwaiting},
    };
    for (const Case& c : cases) {
        // Messages add up over the runs, so each case looks past those seen before it.
        const std::size_t seen = backend.MessageTexts().size();
        Run(c.steps);
        const std::vector<std::string> shown = backend.MessageTexts();
        EXPECT_THAT(std::vector<std::string>(shown.begin() + static_cast<std::ptrdiff_t>(seen), shown.end()),
                    ElementsAre(c.message));
    }
}

TEST_F(EventsDlgTest, NoNameNoAcknowledgementAndAnEmptyNameIsAskedAgain) {
    // OK on the empty field brings the message and leaves the window open, so a second step is
    // needed to cancel it.
    backend.OnOpen(ids::engineer::kTemplate, {script::Click(ids::engineer::kOk), script::Click(ui::kIdCancel)});
    Run({script::Click(id::kAcknowledgeAll)});
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(options::CEngineerDlg::kNoName));
    EXPECT_EQ(options::StoredEngineer(), "");
    EXPECT_EQ(events::AwaitingAcknowledgement(log.Read()), 2u);
}

TEST_F(EventsDlgTest, ExportsWhatIsShown) {
    const auto file = folder / "night.csv";
    backend.ChooseNext(file);
    // Entry 1, "адрес 6", has one event, so the file holds the heading and one row, not the three
    // events of the log.
    Run({script::Select(id::kUnit, 1), script::Click(id::kShow), script::Click(id::kExport)});
    EXPECT_THAT(Lines(file), ElementsAre(HasSubstr("Время,Прибор,Событие"), HasSubstr("адрес 6,Нет связи")));
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(CEventsDlg::kExported + file.string()));
}

}  // namespace
}  // namespace kalvio::test
