// "Журнал работ" on the scripted backend: what it lists, how it filters, the report it
// writes, and what it does with an empty or damaged record.
#include "FixedDay.h"
#include "JournalWindowFixture.h"
#include "journal/CalibrationDue.h"

namespace kalvio::test {
namespace {

namespace script = ui::script;
namespace id = ids::service_journal;
using journalview::CJournalDlg;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Each test writes entries to the record, plays a script on a new window and reads the closed
// dialog. The record, the unit table and the backend's lists of messages and path requests last
// for the whole test, so a test that runs several cases clears the record or counts from where the
// last case stopped.
class JournalDlgTest : public ConsoleTest, protected ReadingsFolder {
protected:
    // Opens the window on the record, runs `steps`, closes it.
    CJournalDlg& Run(std::vector<ui::Step> steps) {
        // Put after the caller's steps, so a step that reads the window still finds it open.
        steps.push_back(script::Click(ui::kIdCancel));
        backend.OnOpen(id::kTemplate, std::move(steps));
        // "1.2.0" is the version that reports print, and 6 the months between calibrations for a
        // unit with no interval of its own in `units`. The window of the previous Run goes away
        // here, and references to it with it.
        dialog_ = std::make_unique<CJournalDlg>(record, "1.2.0", 6, units);
        EXPECT_EQ(dialog_->RunModal(), ui::kIdCancel);
        return *dialog_;
    }
    // Sets all three fields and then presses the button that applies them. Unit 0 is "all units",
    // and an empty date leaves that end of the period open.
    static std::vector<ui::Step> Filter(int unit, const std::string& from, const std::string& to) {
        return {script::Select(id::kUnit, unit), script::Type(id::kFrom, from), script::Type(id::kTo, to),
                script::Click(id::kShow)};
    }

    // The messages shown since the first `seen` of them.
    std::vector<std::string> MessagesSince(std::size_t seen) const {
        // Kept in one local so that both iterators belong to the same vector. The min gives an
        // empty result, and not a range past the end, should `seen` exceed the count.
        const std::vector<std::string> all = backend.MessageTexts();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())), all.end()};
    }

    journal::Journal record{folder};
    // Intervals are stored by line and unit together, so an entry made on /dev/ttyUSB0 is not
    // touched by one set for /dev/ttyUSB1.
    journal::UnitTags units{folder / "units.csv"};
    // Null until the first Run. Declared last, so it is destroyed before the record and the table
    // it was built on.
    std::unique_ptr<CJournalDlg> dialog_;
};

// A confirmed ADC calibration of `unit` on /dev/ttyUSB0 that dated its record `day`.
journal::Entry CalibratedOn(const std::string& time, const std::string& unit, const std::string& day) {
    // Nothing is recorded as the value before, and the calibration day is the one value set. The
    // line matters too: a unit's own interval is found by it.
    return {time,
            unit,
            "/dev/ttyUSB0, 9600",
            "Калибровка АЦП",
            {},
            {{journal::kCalibrationDayName, day}},
            journal::Outcome::Confirmed,
            ""};
}

TEST_F(JournalDlgTest, ListsEveryEntryNewestFirstWithWhatWasSetAndTheOutcome) {
    WriteRecord(record, SampleRecord());
    const CJournalDlg& d = Run({});
    // Each string joins the time, the unit and the values set. The last entry falls one second
    // before December, which the period cases use.
    EXPECT_THAT(Rows(d), ElementsAre("2026-12-15 15:07:53 +03:00 адрес 5 Порог 1 = 13",
                                     "2026-12-01 09:00:00 +03:00 адрес 6 Порог 1 = 61",
                                     "2026-12-01 08:00:00 +03:00 адрес 5 Порог 1 = 12",
                                     "2026-11-30 23:59:59 +03:00 адрес 5 Порог 1 = 11"));
    EXPECT_EQ(d.Cell(id::kList, 0, 2), "/dev/ttyUSB0, 9600");
    EXPECT_EQ(d.Cell(id::kList, 0, 3), "Установка порогов");
    // Column 4 is the value before the change and column 5 the value set.
    EXPECT_EQ(d.Cell(id::kList, 0, 4), "Порог 1 = 10");
    // A refused change is listed like the others, with its reason after the outcome.
    EXPECT_EQ(d.Cell(id::kList, 0, 6), "Отказ: Прибор не подтвердил запись");
    EXPECT_EQ(d.Cell(id::kList, 1, 6), "Подтверждено");
    // Each unit appears once, the one with the newest entry first: "адрес 5" changed on the 15th,
    // "адрес 6" on the 1st.
    EXPECT_THAT(d.Items(id::kUnit), ElementsAre(journalview::kAllUnits, "адрес 5", "адрес 6"));
    EXPECT_EQ(d.Text(id::kStatus), "Показано записей: 4 из 4");
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
}

TEST_F(JournalDlgTest, ShowsOnlyTheChosenUnitAndPeriodBothEndsKept) {
    WriteRecord(record, SampleRecord());
    struct Case {
        int unit;  // drop-down entry: 0 all, 1 "адрес 5", 2 "адрес 6"
        std::string from, to;
        std::vector<std::string> values;  // the rows' values set, newest first
    };
    // The third case starts and ends on 1 December and keeps both entries of that day, while the
    // one at 23:59:59 the evening before stays out. The fifth has blanks around the date, which
    // are accepted. The last matches nothing, which is a plain empty list and no error.
    const Case cases[] = {
        {1, "", "", {"13", "12", "11"}},
        {2, "", "", {"61"}},
        {0, "2026-12-01", "2026-12-01", {"61", "12"}},
        {1, "2026-12-01", "", {"13", "12"}},
        {1, "", " 2026-11-30 ", {"11"}},
        {2, "2026-12-02", "2026-12-31", {}},
    };
    for (const Case& c : cases) {
        const CJournalDlg& d = Run(Filter(c.unit, c.from, c.to));
        std::vector<std::string> values;
        for (int r = 0; r < d.RowCount(id::kList); ++r) {
            const std::string after = d.Cell(id::kList, r, 5);
            // Takes what follows the last blank: "Порог 1 = 13" gives "13".
            values.push_back(after.substr(after.rfind(' ') + 1));
        }
        EXPECT_EQ(values, c.values) << c.unit << " " << c.from << ".." << c.to;
        // The second figure stays at 4, the whole record, whatever the filter leaves.
        EXPECT_EQ(d.Text(id::kStatus), "Показано записей: " + std::to_string(c.values.size()) + " из 4");
    }
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
}

TEST_F(JournalDlgTest, RefusesADateThatIsNoneOrAPeriodThatEndsBeforeItStarts) {
    WriteRecord(record, SampleRecord());
    struct Case {
        std::string from, to, message;
        int focus;
    };
    // The first date has the right form but no such day exists; the second has the wrong order and
    // separators; the third lacks a digit in the day. In the last case both dates are good and
    // only their order is wrong, and the focus goes to the start of the period.
    const Case cases[] = {
        {"2026-02-30", "", journalview::kBadDate, id::kFrom},
        {"", "15.12.2026", journalview::kBadDate, id::kTo},
        {"2026-12-1", "", journalview::kBadDate, id::kFrom},
        {"2026-12-15", "2026-12-01", journalview::kBadPeriod, id::kFrom},
    };
    for (const Case& c : cases) {
        const std::size_t seen = backend.MessageTexts().size();
        int focus = 0;
        std::vector<ui::Step> steps = Filter(0, c.from, c.to);
        // The focus is read by a step, after the button and before the click that closes the
        // window, while the field at fault still has it.
        steps.push_back(script::Do([&focus](ui::Dialog& d) { focus = d.Focus(); }));
        const CJournalDlg& d = Run(steps);
        EXPECT_THAT(MessagesSince(seen), ElementsAre(c.message)) << c.from << ".." << c.to;
        EXPECT_EQ(focus, c.focus);
        // What was listed stays listed.
        EXPECT_EQ(d.RowCount(id::kList), 4);
    }
}

TEST_F(JournalDlgTest, AnEmptyRecordSaysSoAndHasNoReport) {
    // The report needs one unit, and "all" is chosen here, so the window says so before it asks
    // for a file name.
    const CJournalDlg& d = Run({script::Click(id::kReport)});
    EXPECT_EQ(d.RowCount(id::kList), 0);
    EXPECT_EQ(d.Text(id::kStatus), CJournalDlg::kEmpty);
    EXPECT_THAT(d.Items(id::kUnit), ElementsAre(journalview::kAllUnits));
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(CJournalDlg::kChooseUnit));
    EXPECT_THAT(backend.PathRequests(), IsEmpty());
}

TEST_F(JournalDlgTest, SkipsADamagedLineAndShowsTheWholeEntriesAroundIt) {
    // Both entries are of December, so the damaged line lands between them in that month's file.
    // Reading must skip it and go on to the entry after it.
    WriteRecord(record, {SampleRecord()[1]});
    AppendDamagedLine(record, "2026-12");
    WriteRecord(record, {SampleRecord()[3]});
    const CJournalDlg& d = Run({});
    EXPECT_THAT(Rows(d), ElementsAre("2026-12-15 15:07:53 +03:00 адрес 5 Порог 1 = 13",
                                     "2026-12-01 09:00:00 +03:00 адрес 6 Порог 1 = 61"));
    EXPECT_THAT(d.Items(id::kUnit), ElementsAre(journalview::kAllUnits, "адрес 5", "адрес 6"));
}

// Whole entries counted as shown, and beside them the lines that could not be read: a
// record that lost a change must not look complete.
TEST_F(JournalDlgTest, SaysHowManyLinesCouldNotBeRead) {
    struct Case {
        const char* name;
        std::function<void(const journal::Journal&)> damage;
        std::string status;
        bool last = false;  // after every entry: the next append would cut a torn line off
    };
    const std::string unreadable = journalview::kUnreadable;
    // The count of unreadable lines is added up over the months' files, as the third case shows,
    // and the status leaves it out when there are none. Damage does not change the count of whole
    // entries, which stays at 4 of 4.
    const Case cases[] = {
        {"none", [](const journal::Journal&) {}, "Показано записей: 4 из 4"},
        {"one in the middle", [](const journal::Journal& r) { AppendDamagedLine(r, "2026-12"); },
         "Показано записей: 4 из 4" + unreadable + "1"},
        {"one in each month",
         [](const journal::Journal& r) {
             AppendDamagedLine(r, "2026-11");
             AppendDamagedLine(r, "2026-12");
         },
         "Показано записей: 4 из 4" + unreadable + "2"},
        {"a last line cut while written",
         [](const journal::Journal& r) { std::ofstream(r.FileOf("2026-12"), std::ios::app) << "2026-12-20T10:00"; },
         "Показано записей: 4 из 4" + unreadable + "1", true},
    };
    for (const Case& c : cases) {
        // The cases share one record, so its folder is removed to keep damage from one case out of
        // the next.
        std::filesystem::remove_all(record.Folder());
        WriteRecord(record, {SampleRecord()[0], SampleRecord()[1]});
        // Damage normally goes between the two pairs of entries, so that whole lines stand on both
        // sides. The cut line has no line end and has to come after the last append.
        if (!c.last) c.damage(record);
        WriteRecord(record, {SampleRecord()[2], SampleRecord()[3]});
        if (c.last) c.damage(record);
        EXPECT_EQ(Run({}).Text(id::kStatus), c.status) << c.name;
    }
    // Nothing whole at all: not "empty", which would hide the lost lines.
    std::filesystem::remove_all(record.Folder());
    // The folder was just removed and no entry is written first in this part, so it is made by
    // hand before the damaged line is added.
    std::filesystem::create_directories(record.Folder());
    AppendDamagedLine(record, "2026-12");
    const CJournalDlg& d = Run({});
    EXPECT_EQ(d.Text(id::kStatus), "Показано записей: 0 из 0" + unreadable + "1");
    EXPECT_EQ(d.RowCount(id::kList), 0);
}

// The entry chosen in the list stays chosen when the filter still lists it, at its new
// row; a filter that leaves it out leaves nothing chosen.
TEST_F(JournalDlgTest, KeepsTheChosenEntryChosenWhileTheFilterListsIt) {
    WriteRecord(record, SampleRecord());
    struct Case {
        int chosenRow;  // in the full list: 0 "13", 1 "61", 2 "12", 3 "11"
        int unit;
        std::string from;
        int row;  // chosen afterwards, -1 none
    };
    // In the first case the full list is 13, 61, 12, 11; without 61 the chosen "11" moves from row
    // 3 to row 2. In the second only the row below "12" goes, so its number holds. In the third
    // both the unit and the day apply, leaving 13 and 12, and "12" is at row 1. The last case
    // starts with nothing chosen, and the filter must not choose a row by itself.
    const Case cases[] = {
        {3, 1, "", 2},            // "11": the last row of "адрес 5"'s three
        {2, 0, "2026-12-01", 2},  // "12" stays where it was
        {2, 1, "2026-12-01", 1},
        {1, 1, "", -1},  // "61" is another unit's
        {3, 0, "2026-12-01", -1},
        {-1, 0, "2026-12-01", -1},
    };
    for (const Case& c : cases) {
        std::string chosen, after;
        // The text of the chosen row is read before the filter runs, since the row number may mean
        // another entry afterwards.
        std::vector<ui::Step> steps = {script::Select(id::kList, c.chosenRow),
                                       script::Do([&](ui::Dialog& d) { chosen = d.Cell(id::kList, c.chosenRow, 5); })};
        // Moving the steps is fine here: Filter returns a vector of its own, which the loop keeps
        // alive until it ends.
        for (ui::Step& step : Filter(c.unit, c.from, "")) steps.push_back(std::move(step));
        const CJournalDlg& d = Run(steps);
        EXPECT_EQ(d.Selection(id::kList), c.row) << c.chosenRow << " " << c.unit << " " << c.from;
        // Comparing the text shows that the selected row is the same entry and not another one
        // that took its number.
        if (c.row >= 0) {
            EXPECT_EQ(d.Cell(id::kList, c.row, 5), chosen);
        }
    }
}

TEST_F(JournalDlgTest, ShowsWhatOtherConsolesRecordedSinceItOpenedAndKeepsTheChosenUnit) {
    WriteRecord(record, {SampleRecord()[0]});
    const journal::Entry later = Change("2026-12-16T10:00:00.000+03:00", "адрес 7", "70");
    // The entry is written while the window is open, so it cannot come from the first reading:
    // pressing the button must read the record again.
    const CJournalDlg& d =
        Run({script::Select(id::kUnit, 1), script::Do([&](ui::Dialog&) { WriteRecord(record, {later}); }),
             script::Click(id::kShow)});
    EXPECT_THAT(d.Items(id::kUnit), ElementsAre(journalview::kAllUnits, "адрес 7", "адрес 5"));
    // "адрес 5" was entry 1 when chosen. The newer "адрес 7" pushed it to 2, and the choice went
    // with the unit, not with the number.
    EXPECT_EQ(d.Selection(id::kUnit), 2);
    EXPECT_EQ(d.RowCount(id::kList), 1);
    EXPECT_EQ(d.Text(id::kStatus), "Показано записей: 1 из 2");
}

TEST_F(JournalDlgTest, ListsEachUnitWithWhenItsNextCalibrationIsDueByItsOwnInterval) {
    // Today is one day after 19.12.2026, so six months from 19 June are just overdue.
    const FixedDay today({2026, 12, 20});
    WriteRecord(record, SampleRecord());
    // Units 5 and 6 are calibrated on the same day, so the difference in their due days can come
    // from the interval alone.
    WriteRecord(record, {CalibratedOn("2026-06-19T10:00:00.000+03:00", "адрес 5", "2026-06-19"),
                         CalibratedOn("2026-06-19T11:00:00.000+03:00", "адрес 6", "2026-06-19"),
                         CalibratedOn("2026-12-16T10:00:00.000+03:00", "адрес 7", "2026-12-16")});
    // Twelve months from 19.06.2026 give 19.06.2027, where the window's 6 would have made the unit
    // overdue.
    ASSERT_EQ(units.SetInterval("/dev/ttyUSB0", "адрес 6", 12), 0);
    // "адрес 7" was calibrated on /dev/ttyUSB0, so this interval must not apply to it: it stays at
    // six months and 16.06.2027, and not 16.01.2027.
    ASSERT_EQ(units.SetInterval("/dev/ttyUSB1", "адрес 7", 1), 0) << "another line's unit of that address";
    // Entry 2 is "адрес 5": the units follow their newest entries, of the 16th, the 15th and the
    // 1st of December.
    const CJournalDlg& d = Run({script::Select(id::kUnit, 2), script::Click(id::kShow)});
    EXPECT_THAT(d.Items(id::kUnit), ElementsAre(journalview::kAllUnits, "адрес 7 (калибровка до 16.06.2027)",
                                                "адрес 5 (калибровка ПРОСРОЧЕНА: срок был 19.12.2026)",
                                                "адрес 6 (калибровка до 19.06.2027)"));
    // The unit chosen is still the unit, whatever its entry says of it.
    EXPECT_EQ(d.Selection(id::kUnit), 2);
    // Its three sample entries and the calibration: the filter goes by the unit and not by the
    // longer text in the drop-down.
    EXPECT_EQ(d.RowCount(id::kList), 4);
    EXPECT_EQ(d.Cell(id::kList, 0, 1), "адрес 5");
}

class JournalReportTest : public JournalDlgTest {
protected:
    // Chooses the unit and the period, then "Отчёт", saving under `name` (none: the
    // window must not ask).
    CJournalDlg& Report(int unit, const std::string& from, const std::string& to, const std::string& name) {
        // The answer is queued before the window runs. Without a name nothing is queued, and a
        // test sees from PathRequests whether the window asked all the same.
        if (!name.empty()) backend.ChooseNext(folder / name);
        std::vector<ui::Step> steps = Filter(unit, from, to);
        steps.push_back(script::Click(id::kReport));
        return Run(steps);
    }
};

TEST_F(JournalReportTest, WritesTheChosenUnitsPeriodAsHtml) {
    WriteRecord(record, SampleRecord());
    // The name has no extension, and the file read below shows that ".html" is added to it.
    Report(1, "2026-12-01", "2026-12-31", "report");
    const std::string html = Contents(folder / "report.html");
    EXPECT_THAT(html, HasSubstr("Устройство: адрес 5"));
    EXPECT_THAT(html, HasSubstr("Kalvio 1.2.0"));
    EXPECT_THAT(html, HasSubstr("Порог 1 = 13"));
    EXPECT_THAT(html, HasSubstr("Порог 1 = 12"));
    EXPECT_THAT(html, ::testing::Not(HasSubstr("Порог 1 = 11")));  // before the period
    EXPECT_THAT(html, ::testing::Not(HasSubstr("Порог 1 = 61")));  // another unit
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(CJournalDlg::kSaved + (folder / "report.html").string()));
    // Success is told as information; the failures further down come as warnings.
    EXPECT_EQ(backend.Messages().at(0).kind, platform::MessageKind::Information);
    ASSERT_EQ(backend.PathRequests().size(), 1u);
    const ui::PathRequest asked = backend.PathRequests()[0];
    EXPECT_EQ(asked.kind, ui::PathRequest::Kind::SaveFile);
    EXPECT_EQ(asked.filter, "HTML (*.html)");  // no renderer that writes PDF here
    EXPECT_EQ(asked.start.extension(), ".html");
}

TEST_F(JournalReportTest, HandsTheReportToTheRendererForANameEndingInPdf) {
    WriteRecord(record, SampleRecord());
    std::vector<std::pair<std::string, std::filesystem::path>> written;
    // Stands in for the renderer: it keeps what it was handed and returns 0, which the window
    // takes as written.
    backend.WritePdfWith([&written](const std::string& html, const std::filesystem::path& file) {
        written.emplace_back(html, file);
        return 0;
    });
    // The capital letters check that the ending is recognised in either case and that the name is
    // passed on as typed.
    Report(2, "", "", "report.PDF");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].second, folder / "report.PDF");
    EXPECT_THAT(written[0].first, HasSubstr("Устройство: адрес 6"));
    EXPECT_THAT(written[0].first, HasSubstr("Порог 1 = 61"));
    EXPECT_FALSE(std::filesystem::exists(folder / "report.PDF.html"));
    // With a PDF writer in place the dialog offers both kinds; without one it offers HTML alone.
    EXPECT_EQ(backend.PathRequests().at(0).filter, "HTML (*.html);;PDF (*.pdf)");
    EXPECT_EQ(backend.PathRequests().at(0).caption, CJournalDlg::kReportCaption);
}

// The Windows program: the dialog says it writes HTML, and a name asking for a PDF gets
// the HTML under the name of what it is.
TEST_F(JournalReportTest, WithoutAPdfWriterAPdfNameGetsTheHtmlNamedSo) {
    WriteRecord(record, SampleRecord());
    // No PDF writer is set in this test. The ".pdf" is replaced, not followed, by ".html", so no
    // file has an ending that its contents do not match.
    Report(2, "", "", "report.pdf");
    EXPECT_EQ(backend.PathRequests().at(0).caption, CJournalDlg::kHtmlReportCaption);
    EXPECT_THAT(Contents(folder / "report.html"), HasSubstr("Порог 1 = 61"));
    EXPECT_FALSE(std::filesystem::exists(folder / "report.pdf.html"));
    EXPECT_FALSE(std::filesystem::exists(folder / "report.pdf"));
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(CJournalDlg::kSaved + (folder / "report.html").string()));
}

TEST_F(JournalReportTest, SaysWhyNothingWasWrittenAndNeverThatItWas) {
    WriteRecord(record, SampleRecord());
    struct Case {
        int unit;
        std::string from, name, message;  // no name: not asked for one
    };
    // The first case has no unit chosen. In the second "адрес 6" has nothing after 1 December, so
    // the period is empty. The third passes both checks, but its folder does not exist and the
    // write fails.
    const Case cases[] = {
        {0, "", "", CJournalDlg::kChooseUnit},
        {2, "2026-12-02", "", CJournalDlg::kNothingToReport},
        {1, "", "missing/report.html", CJournalDlg::kNotSaved},
    };
    for (const Case& c : cases) {
        const std::size_t seen = backend.MessageTexts().size(), asked = backend.PathRequests().size();
        Report(c.unit, c.from, "", c.name);
        const std::vector<std::string> shown = MessagesSince(seen);
        ASSERT_EQ(shown.size(), 1u) << c.name;
        // rfind with position 0 tests whether the text starts with the message, leaving room for
        // details after it.
        EXPECT_EQ(shown[0].rfind(c.message, 0), 0u) << shown[0];
        EXPECT_EQ(backend.Messages().back().kind, platform::MessageKind::Warning) << shown[0];
        // The first two cases are refused before a name is asked for; only the third gets as far
        // as the file dialog, once.
        EXPECT_EQ(backend.PathRequests().size() - asked, c.name.empty() ? 0u : 1u) << c.message;
        // Without a name the path would be the test folder itself, which exists, so such cases are
        // left out of this check.
        EXPECT_TRUE(c.name.empty() || !std::filesystem::exists(folder / c.name)) << c.name;
    }
}

TEST_F(JournalReportTest, APdfTheRendererCouldNotWriteIsReportedAsNotSaved) {
    WriteRecord(record, SampleRecord());
    // A result other than 0 from the renderer means failure; here it is the system's code for a
    // full disk.
    backend.WritePdfWith([](const std::string&, const std::filesystem::path&) { return ENOSPC; });
    Report(1, "", "", "report.pdf");
    ASSERT_EQ(backend.MessageTexts().size(), 1u);
    EXPECT_EQ(backend.MessageTexts()[0].rfind(CJournalDlg::kNotSaved, 0), 0u) << backend.MessageTexts()[0];
}

TEST_F(JournalReportTest, TheCertificateCoversTheChosenEntrysUnitOnThatDay) {
    WriteRecord(record, SampleRecord());
    backend.ChooseNext(folder / "certificate");
    // Row 2: "адрес 5" on 2026-12-01; that day "адрес 6" changed too, and "адрес 5" again later.
    Run({script::Select(id::kList, 2), script::Click(id::kCertificate)});
    const std::string html = Contents(folder / "certificate.html");
    EXPECT_THAT(html, HasSubstr("Протокол калибровки"));
    EXPECT_THAT(html, HasSubstr("Kalvio 1.2.0"));
    // Searched for together with its cell tags, because a bare 12 would also be found in the
    // dates.
    EXPECT_THAT(html, HasSubstr("<td>12</td>"));
    EXPECT_THAT(html, ::testing::Not(HasSubstr("<td>61</td>")));  // another unit
    EXPECT_THAT(html, ::testing::Not(HasSubstr("<td>13</td>")));  // another day
    EXPECT_THAT(backend.MessageTexts(),
                ElementsAre(CJournalDlg::kCertificateSaved + (folder / "certificate.html").string()));
    ASSERT_EQ(backend.PathRequests().size(), 1u);
    // The suggested name is checked by its beginning only, as more follows it.
    EXPECT_EQ(backend.PathRequests()[0].start.filename().string().rfind("kalvio-certificate-", 0), 0u);
}

TEST_F(JournalReportTest, TheCertificatesNextDueDayCountsByTheUnitsOwnInterval) {
    WriteRecord(record, {CalibratedOn("2026-12-19T10:00:00.000+03:00", "адрес 5", "2026-12-19")});
    // Three months from 19.12.2026 run over the end of the year to 19.03.2027; the window's own 6
    // would give 19.06.2027.
    ASSERT_EQ(units.SetInterval("/dev/ttyUSB0", "адрес 5", 3), 0);
    backend.ChooseNext(folder / "certificate.html");
    Run({script::Select(id::kList, 0), script::Click(id::kCertificate)});
    EXPECT_THAT(Contents(folder / "certificate.html"),
                HasSubstr("Дата калибровки: 19.12.2026; следующая калибровка до: 19.03.2027"));
}

TEST_F(JournalReportTest, TheCertificateAsksForAnEntryFirst) {
    WriteRecord(record, SampleRecord());
    // No row is selected, so the window asks for an entry and does not go on to the file dialog.
    Run({script::Click(id::kCertificate)});
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(CJournalDlg::kChooseEntry));
    EXPECT_TRUE(backend.PathRequests().empty());
}

}  // namespace
}  // namespace kalvio::test
