// "Обзор установки": every configured unit behind the indicator unit, read through the
// route one by one, the table it shows and keeps, and the console's polling held meanwhile.
#include <algorithm>

#include "IndicatorFixture.h"
#include "NamedCase.h"
#include "indicator/SurveyDlg.h"
#include "indicator/SurveyTable.h"
#include "indicator/UnitSurvey.h"
#include "link/ComPort.h"
#include "resources/ids/SurveyIds.h"

namespace kalvio::test {
namespace {

using indicator::CKalvioDlg;
using indicator::CSurveyDlg;
using indicator::SurveyedUnit;
namespace script = ui::script;
namespace survey_ids = kalvio::ids::survey;
namespace survey_table = indicator::survey_table;

// Consecutive IDs starting at first: Ids(3) gives 1, 2, 3 and Ids(2, 5) gives 5, 6. With n of 0
// the list is empty.
std::vector<int> Ids(int n, int first = 1) {
    std::vector<int> ids;
    for (int id = first; id < first + n; ++id) ids.push_back(id);
    return ids;
}

bool IsRecordPoll(const Seen& s) {
    // Leaves out the survey's 32-word reads, which start at the route window, so the polls counted
    // are the console's own.
    return s.function == 3 && s.first >= ind::kRecordFirst && s.first < ind::kRouteWindowSerial && s.count > 1;
}

// ---- through the console, against 20 units behind the simulated indicator unit ----

class Survey : public IndicatorConsoleTest {
protected:
    // Runs the console, polls, opens the survey and waits for its end; the rows it listed.
    std::vector<std::vector<std::string>> RunSurvey() {
        // The console calls this when the survey command is chosen. It opens the real dialog on
        // the console's session and polling, with a fixed version text.
        dialogs.survey = [](console::ConsoleSession& session, indicator::IndicatorPolling& polling,
                            const indicator::SurveyPlan& plan) {
            CSurveyDlg(session, polling, plan, "1.2.3").RunModal();
        };
        std::vector<std::vector<std::string>> rows;
        // Polling has to run first, since the survey relies on the records that tell which units
        // are lost. The second wait gives polling time to go on, which the test checks against
        // pollsAfter.
        backend.OnOpen(console_ids::kTemplate, {script::Menu(console_ids::kStart), WaitForCycles(),
                                                script::Menu(survey_ids::kOpenCommand), script::Do([&](ui::Dialog& d) {
                                                    // Taken as soon as the survey window has closed,
                                                    // before the console polls for further cycles.
                                                    routedAfter = Console(d).Session().RoutedUnit();
                                                    pollsAfter = Polls();
                                                }),
                                                WaitForCycles(), script::Menu(console_ids::kExit)});
        // No step clicks Start, because the survey begins by itself when the window opens. Start
        // being enabled marks its end, so the table is complete when it is read.
        backend.OnOpen(survey_ids::kTemplate,
                       {script::WaitUntil([](ui::Dialog& d) { return d.IsEnabled(survey_ids::kStart); }),
                        script::Do([&](ui::Dialog& d) {
                            status = d.Text(survey_ids::kStatus);
                            stopEnabled = d.IsEnabled(survey_ids::kStop);
                            for (int r = 0; r < d.RowCount(survey_ids::kList); ++r) {
                                rows.emplace_back();
                                for (int c = 0; c < survey_table::kColumnCount; ++c)
                                    rows.back().push_back(d.Cell(survey_ids::kList, r, c));
                            }
                        }),
                        script::Click(ui::kIdCancel)});
        // The nested survey script fills rows during this call, so the vector is complete once it
        // returns.
        CKalvioDlg(dialogs).RunModal();
        return rows;
    }
    int Polls() {
        // Counts over all traffic so far, so only the difference between two calls tells whether
        // polling went on.
        const auto t = Traffic();
        return static_cast<int>(std::count_if(t.begin(), t.end(), IsRecordPoll));
    }

    std::string status;
    // Like routedAfter, this starts at a value that no test expects, so a step that never ran
    // shows up as a failure.
    bool stopEnabled = true;
    int routedAfter = -1;
    int pollsAfter = 0;
};

TEST_F(Survey, ListsEveryUnitAndTheOneThatDoesNotAnswerRoutingEachInTurn) {
    Serve(Ids(20), false);
    ASSERT_EQ(unit->Control("unit 7 unplug").rfind("ok", 0), 0u);
    ASSERT_EQ(unit->Control("unit 3 concentration 12.5").rfind("ok", 0), 0u);
    // Makes the indicator unit look at its line again, so its record already calls unit 7 lost
    // when the survey begins.
    ASSERT_EQ(unit->Control("scan").rfind("ok", 0), 0u);
    const auto rows = RunSurvey();

    ASSERT_EQ(rows.size(), 20u);
    // Row i holds unit i + 1, so rows[6] below is unit 7 and rows[2] is unit 3.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(rows[static_cast<std::size_t>(i)][0], std::to_string(i + 1));
    // A lost unit keeps its row: the tag is empty, the values are dashes and the state column
    // gives the reason.
    EXPECT_EQ(rows[6], (std::vector<std::string>{"7", "", "—", "—", survey_table::kLinkLost, "—", "—"}));
    EXPECT_EQ(rows[0][2], "20 / 40");
    EXPECT_EQ(rows[0][3], "0.");
    EXPECT_EQ(rows[0][4], "Устройство работает нормально");
    EXPECT_EQ(rows[0][5], "15.01.2026, точек: 2");
    EXPECT_EQ(rows[2][3], "12.5");
    // The 20 includes unit 7, which was listed but never read.
    EXPECT_EQ(status, std::string(CSurveyDlg::kFinished) + "20");
    EXPECT_FALSE(stopEnabled);
    EXPECT_TRUE(backend.MessageTexts().empty()) << ::testing::PrintToString(backend.MessageTexts());
    EXPECT_EQ(routedAfter, 0);

    // Each unit that answers its indicator unit: its ID, the route command, one read of
    // the route register, its registers 0..31 through the window; the route released once
    // at the end; no poll of the console's in between.
    const auto traffic = Traffic();
    // The first write to register 22 is where the survey starts. Everything before it is the
    // console's connecting and polling.
    const auto firstRoute =
        std::find_if(traffic.begin(), traffic.end(), [](const Seen& s) { return s.function == 16 && s.first == 22; });
    ASSERT_NE(firstRoute, traffic.end());
    std::vector<Seen> expected;
    // Unit 7 is skipped because no route is made to a unit its record calls lost. The other 19
    // units take four requests each, and with the two of the release that makes 78. Between units
    // the route is not released: the next ID simply replaces the last.
    for (int id = 1; id <= 20; ++id) {
        if (id == 7) continue;
        expected.push_back({16, 22, 1, {static_cast<std::uint16_t>(id)}});
        expected.push_back({16, 21, 1, {ind::kCommandRouteSerial}});
        expected.push_back({3, ind::kRouteReadSerial, 1, {}});
        expected.push_back({3, ind::kRouteWindowSerial, 32, {}});
    }
    expected.push_back({16, 22, 1, {0}});
    expected.push_back({16, 21, 1, {ind::kCommandRouteSerial}});
    // The min keeps the copy inside the traffic. If fewer requests were sent, the shorter list
    // fails the comparison instead of reading past the end.
    const std::vector<Seen> survey(
        firstRoute, firstRoute + static_cast<long>(std::min<std::size_t>(expected.size(), traffic.end() - firstRoute)));
    EXPECT_EQ(survey, expected);
    // Polling goes on after the survey.
    EXPECT_GT(Polls(), pollsAfter);
}

TEST_F(Survey, OverTcpRoutesWithTheTcpCommandAndWindow) {
    Serve(Ids(20), true);
    const auto rows = RunSurvey();
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[19][2], "20 / 40");
    const auto traffic = Traffic();
    // Looks only for the TCP command and window somewhere in the traffic; the exact order of
    // requests is checked by the serial test above.
    EXPECT_NE(std::find(traffic.begin(), traffic.end(), Seen{3, ind::kRouteWindowTcp, 32, {}}), traffic.end());
    EXPECT_NE(std::find(traffic.begin(), traffic.end(), Seen{16, 21, 1, {ind::kCommandRouteTcp}}), traffic.end());
}

TEST_F(Survey, ListsAUnitSilentThroughTheRouteWithTheLinksReason) {
    Serve(Ids(3), false);
    // The indicator unit looks at its line once a minute: its records still say unit 2 answers.
    ASSERT_EQ(unit->Control("set 3 6000").rfind("ok", 0), 0u);
    // Scanned while unit 2 still answers, so its record says the unit is present and the survey
    // will try to route to it.
    ASSERT_EQ(unit->Control("scan").rfind("ok", 0), 0u);
    std::vector<std::vector<std::string>> rows;
    // The fault is set between the survey command and the window opening. Set any earlier, it
    // could reach the indicator unit's records, and unit 2 would be listed as lost without being
    // routed to.
    dialogs.survey = [this](console::ConsoleSession& session, indicator::IndicatorPolling& polling,
                            const indicator::SurveyPlan& plan) {
        // Its own line is not looked at again before the survey routes to it.
        ASSERT_EQ(unit->Control("unit 2 fault exception 11").rfind("ok", 0), 0u);
        CSurveyDlg(session, polling, plan, "1.2.3").RunModal();
    };
    backend.OnOpen(console_ids::kTemplate, {script::Menu(console_ids::kStart), WaitForCycles(),
                                            script::Menu(survey_ids::kOpenCommand), script::Menu(console_ids::kExit)});
    backend.OnOpen(survey_ids::kTemplate,
                   {script::WaitUntil([](ui::Dialog& d) { return d.IsEnabled(survey_ids::kStart); }),
                    script::Do([&](ui::Dialog& d) {
                        // Keeps two columns of each row, the ID and the state.
                        for (int r = 0; r < d.RowCount(survey_ids::kList); ++r)
                            rows.push_back({d.Cell(survey_ids::kList, r, 0), d.Cell(survey_ids::kList, r, 4)});
                    }),
                    script::Click(ui::kIdCancel)});
    CKalvioDlg(dialogs).RunModal();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][0], "2");
    // The text starts with the fixed phrase and goes on with the link's own error, whose wording
    // is left open. The length check makes sure that something follows.
    EXPECT_EQ(rows[1][1].rfind(survey_table::kSilent, 0), 0u) << rows[1][1];
    EXPECT_GT(rows[1][1].size(), std::string(survey_table::kSilent).size()) << "the link's reason follows";
    // Unit 3 is read normally after the failure of unit 2, so one silent unit does not end the
    // survey.
    EXPECT_EQ(rows[2][1], "Устройство работает нормально");
    EXPECT_TRUE(backend.MessageTexts().empty()) << ::testing::PrintToString(backend.MessageTexts());
}

TEST_F(Survey, ThatFindsTheIndicatorUnitSilentSaysSoInItsStatusAndOpensNoBox) {
    Serve(Ids(3), false);
    dialogs.survey = [this](console::ConsoleSession& session, indicator::IndicatorPolling& polling,
                            const indicator::SurveyPlan& plan) {
        // Silences the indicator unit itself, not one unit behind it, so the survey as a whole
        // fails instead of listing a silent row.
        ASSERT_EQ(unit->Control("fault silent").rfind("ok", 0), 0u);
        backend.OnOpen(
            survey_ids::kTemplate,
            {script::WaitUntil([](ui::Dialog& d) { return d.IsEnabled(survey_ids::kStart); }),
             script::Do([&](ui::Dialog& d) { status = d.Text(survey_ids::kStatus); }), script::Click(ui::kIdCancel)});
        CSurveyDlg(session, polling, plan, "1.2.3").RunModal();
        // Cleared before control returns to the console, so that its resumed polling meets an
        // answering unit and raises no message of its own.
        ASSERT_EQ(unit->Control("fault none").rfind("ok", 0), 0u);
    };
    backend.OnOpen(console_ids::kTemplate, {script::Menu(console_ids::kStart), WaitForCycles(),
                                            script::Menu(survey_ids::kOpenCommand), script::Menu(console_ids::kExit)});
    CKalvioDlg(dialogs).RunModal();
    // Compares only the start, so the status may go on with a reason.
    EXPECT_EQ(status.rfind(CSurveyDlg::kFailed, 0), 0u) << status;
    EXPECT_TRUE(backend.MessageTexts().empty()) << ::testing::PrintToString(backend.MessageTexts());
}

// ---- the survey itself: stopped part way ----

class StoppingObserver : public indicator::SurveyObserver {
public:
    StoppingObserver(std::atomic<bool>& run, int stopAt) : run_(run), stopAt_(stopAt) {}
    // done is the number of units finished so far. With stopAt 3 the flag falls as the fourth unit
    // begins; that unit is still completed, so the IDs seen are 1, 2, 3 and 4.
    void Surveying(int done, int, int) override {
        if (done == stopAt_) run_ = false;
    }
    void Surveyed(const SurveyedUnit& unit) override { seen.push_back(unit.id); }
    std::vector<int> seen;

private:
    // A reference to the caller's flag, which therefore has to outlive the observer. The survey
    // watches the same flag to know when to stop.
    std::atomic<bool>& run_;
    int stopAt_;
};

TEST_F(Survey, StoppedPartWayListsWhatItReadAndReleasesTheRoute) {
    Serve(Ids(20), false);
    // Runs the survey on a bare session without a console or dialog, so no polling mixes into the
    // traffic.
    console::ConsoleSession session(link::kIndicatorMode);
    auto port = std::make_unique<link::CComPort>();
    ASSERT_TRUE(port->Open());
    // The port is opened first because the session takes ownership here and leaves the local
    // pointer null.
    session.Own(std::move(port), ind::kRouteWindowSerial);
    std::atomic<bool> run = true;
    StoppingObserver observer(run, 3);
    // The plan holds the IDs to visit, then the route command and the register read after it. Both
    // have to suit the link, here serial, as does the window base given to the session.
    const auto result = indicator::RunSurvey(session, {Ids(20), {ind::kCommandRouteSerial, ind::kRouteReadSerial}},
                                             journal::UnitTags(), run, observer);
    EXPECT_TRUE(result.stopped);
    // The unit begun when the stop came is read whole.
    EXPECT_EQ(observer.seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(session.RoutedUnit(), 0);
    const auto traffic = Traffic();
    ASSERT_GE(traffic.size(), 2u);
    // With no console polling, the unfiltered traffic has to end in the release. A stopped survey
    // must not leave the indicator unit routed.
    EXPECT_EQ(traffic[traffic.size() - 2], (Seen{16, 22, 1, {0}}));
    EXPECT_EQ(traffic.back(), (Seen{16, 21, 1, {ind::kCommandRouteSerial}}));
}

// ---- what the table, the CSV file and the report's page say ----

SurveyedUnit Answered(int id, std::uint16_t concentration, std::uint16_t stateWord, platform::CalendarDate day) {
    // Builds a unit that was read in full. Thresholds are whole numbers while the concentration is
    // in hundredths: 150 is shown as 1.5, and 4550 as 45.5, which is above both 20 and 40.
    SurveyedUnit unit;
    unit.id = id;
    unit.reply = SurveyedUnit::Reply::Answered;
    unit.words[model::sensor::kThreshold1] = 20;
    unit.words[model::sensor::kThreshold2] = 40;
    unit.words[model::sensor::kConcentration] = concentration;
    unit.words[model::sensor::kStateWord] = stateWord;
    unit.words[model::sensor::kCalibrationPoints] = 3;
    unit.words[model::sensor::kCalibrationYear] = static_cast<std::uint16_t>(day.year);
    unit.words[model::sensor::kCalibrationMonth] = static_cast<std::uint16_t>(day.month);
    unit.words[model::sensor::kCalibrationDay] = static_cast<std::uint16_t>(day.day);
    return unit;
}

// No register words are filled in, so the table has to decide by reply and not by the zero values.
// The reason matters for a silent unit and stays empty for the others.
SurveyedUnit Unanswered(int id, SurveyedUnit::Reply reply, std::string why = {}) {
    SurveyedUnit unit;
    unit.id = id;
    unit.reply = reply;
    unit.why = std::move(why);
    return unit;
}

struct RowCase : NamedCase {
    SurveyedUnit unit;
    std::vector<std::string> cells;
};

class SurveyRows : public ::testing::TestWithParam<RowCase> {};

const survey_table::DueRule kDue{6, {2026, 12, 20}};

TEST_P(SurveyRows, SayWhatTheUnitHolds) {
    EXPECT_EQ(survey_table::Cells(GetParam().unit, kDue, survey_table::AsIs), GetParam().cells);
}

// The cases also fix the order inside the state column, exceeded thresholds before fault bits,
// joined by semicolons. A date of all zeros means that no calibration date is set, so no next date
// is worked out.
INSTANTIATE_TEST_SUITE_P(
    Units, SurveyRows,
    ::testing::Values(
        RowCase{{"Normal"},
                Answered(4, 150, 0, {2026, 9, 1}),
                {"4", "", "20 / 40", "1.5", "Устройство работает нормально", "01.09.2026, точек: 3", "01.03.2027"}},
        RowCase{{"OverdueInAlarmWithAFault"},
                Answered(5, 4550, 1 << model::sensor::kSensingElementFaulty, {2026, 5, 31}),
                {"5", "", "20 / 40", "45.5",
                 "Концентрация превышает первый порог; Концентрация превышает второй порог; Чувствительный элемент "
                 "неисправен",
                 "31.05.2026, точек: 3", "30.11.2026, просрочена"}},
        RowCase{{"NeverCalibrated"},
                Answered(6, 0, 0, {0, 0, 0}),
                {"6", "", "20 / 40", "0.", "Устройство работает нормально", "дата не задана", "—"}},
        RowCase{{"LostByTheIndicatorUnit"},
                Unanswered(7, SurveyedUnit::Reply::LinkLost),
                {"7", "", "—", "—", "БС не отвечает блоку индикации", "—", "—"}},
        RowCase{{"SilentThroughTheRoute"},
                Unanswered(8, SurveyedUnit::Reply::Silent, "Нет связи с устройством"),
                {"8", "", "—", "—", "БС не отвечает: Нет связи с устройством", "—", "—"}},
        RowCase{{"NotConfigured"},
                Unanswered(0, SurveyedUnit::Reply::NotConfigured),
                {"0", "", "—", "—", "БС не сконфигурировано", "—", "—"}}),
    kCaseName);

TEST(SurveyFiles, CsvQuotesATagAndLeavesUnreadValuesEmpty) {
    SurveyedUnit tagged = Answered(4, 150, 0, {2026, 9, 1});
    tagged.tag = "Насосная 2, датчик \"3\"";
    // The file opens with the UTF-8 byte order mark. A field holding a comma or a quote is put in
    // quotes and its inner quotes are doubled, which also applies to the concentration heading.
    // Unit 7 still has all nine fields, with empty ones where the window's table shows dashes.
    const std::string csv = survey_table::Csv({tagged, Unanswered(7, SurveyedUnit::Reply::LinkLost)}, kDue);
    EXPECT_EQ(csv, std::string("\xEF\xBB\xBF") +
                       "ID,Метка,Порог 1,Порог 2,\"Концентрация, % НКПР\",Состояние,Точек калибровки,Калибровка,"
                       "Следующая до\n"
                       "4,\"Насосная 2, датчик \"\"3\"\"\",20,40,1.5,Устройство работает нормально,3,01.09.2026,"
                       "01.03.2027\n"
                       "7,,,,,БС не отвечает блоку индикации,,,\n");
}

TEST(SurveyFiles, ReportPageNamesTheVisitAndEscapesWhatItQuotes) {
    SurveyedUnit tagged = Answered(4, 150, 0, {2026, 9, 1});
    tagged.tag = "<b>Котельная</b>";
    // The closing false says that the survey did not run to its end, which is what brings the
    // notice about missing units onto the page.
    const survey_table::Page page{"1.2.3", "БИ с адресом 1", "20.12.2026 10:00:00", "Иванов & Ко", false};
    const std::string html = survey_table::Html({tagged}, page, kDue);
    EXPECT_NE(html.find("<h1>Обзор установки</h1>"), std::string::npos);
    EXPECT_NE(html.find("Kalvio 1.2.3"), std::string::npos);
    EXPECT_NE(html.find("Исполнитель: Иванов &amp; Ко"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;Котельная&lt;/b&gt;"), std::string::npos);
    // Holds for the whole page, so the report's own markup may not use this tag either; otherwise
    // the check could not tell it from an unescaped one in the unit's tag.
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("Обзор прерван: в таблице не все БС"), std::string::npos);
    EXPECT_NE(html.find("(подпись)"), std::string::npos);
}

}  // namespace
}  // namespace kalvio::test
