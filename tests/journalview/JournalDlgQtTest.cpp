// "Журнал работ" and its report through Qt: a user filters the window with real input,
// and the PDF the renderer writes is read back as text. The pictures of the window, of
// the report and of the PDF's first page go to the build tree (screens/).
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <cstdio>

#include "FixedDay.h"
#include "JournalWindowFixture.h"
#include "QtDriver.h"
#include "QtUser.h"
#include "journal/Report.h"
#include "journal/Certificate.h"
#include "ui/qt/PdfDocument.h"
#include "ui/qt/Snapshot.h"

namespace kalvio::test {
namespace {

namespace id = ids::service_journal;
using ::testing::HasSubstr;

// mkpath also succeeds when the folder is there already, so the tests can run in whatever order or
// alone. The check is EXPECT because ASSERT cannot be used in a function that returns a value.
QString Screen(const char* name) {
    EXPECT_TRUE(QDir().mkpath(KALVIO_SCREENS_DIR));
    return QDir(KALVIO_SCREENS_DIR).filePath(name);
}

// What a program's standard output held; empty when it could not run.
std::string Output(const std::string& command) {
    // popen hands the command to the shell, so callers put file names in single quotes. What the
    // program writes to standard error is not captured.
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string text;
    char buffer[4096];
    // fread returns 0 at the end of the output as well as on an error, and either ends the loop.
    // Appending by count keeps bytes that a terminated string would cut at a zero.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    // pclose waits for the program and gives its exit status. A status other than 0 throws away
    // what was read, so output from a program that failed halfway is not taken for a result.
    return ::pclose(pipe) == 0 ? text : std::string();
}

// The shell's `command -v` prints where it found the program; for an unknown one it prints nothing
// and fails, and both leave Output empty.
bool Have(const char* program) { return !Output(std::string("command -v ") + program).empty(); }

// Text as read on a page, each run of white space one blank: a table cell wraps its lines.
std::string Flowed(const std::string& text) {
    // A blank is added only after a character that is not one: "a", two line ends and "b" give "a
    // b". White space at the start is dropped, while at the end one blank may stay. Working byte
    // by byte does not harm Cyrillic text, since no byte of a multi-byte UTF-8 character equals
    // one of these blanks.
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\f' || c == '\t';
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

// Runs `action` on the window thread with the innermost window once `shown` holds for it.
void WhenShowing(qt::QtBackend& backend, std::function<bool(const ui::Dialog&)> shown,
                 std::function<void(qt::DialogWindow&)> action) {
    // RunModal does not return while the window is open, so a test calls this first and the timer
    // fires from the event loop that serves the window. The timer belongs to qApp until it deletes
    // itself.
    auto* watch = new QTimer(qApp);
    // The two functions are copied into the slot, but the backend is held by reference and must
    // live as long as the timer. Passing `watch` as the context ties the connection to the timer's
    // life.
    QObject::connect(watch, &QTimer::timeout, watch, [watch, &backend, shown, action] {
        qt::DialogWindow* top = backend.TopWindow();
        // There may be no window yet, or one that has not filled its list; the next tick looks
        // again.
        if (!top || !shown(top->Model())) return;
        // Stopped before the action, because the action serves events itself while it waits for
        // input to take effect. A timer still running would then start the same action again
        // inside itself.
        watch->stop();
        // The timer is still inside its own signal here, so it is deleted later and not on the
        // spot.
        watch->deleteLater();
        action(*top);
    });
    watch->start(10);
}

// Each test plants its user's actions with WhenShowing, then blocks in RunModal until those
// actions end the dialog. What they saw is kept in locals of the test and compared after the run.
class JournalInQt : public ::testing::Test, protected ReadingsFolder {
protected:
    JournalInQt() { resources::InstallResources(); }
    journal::Journal record{folder};
};

TEST_F(JournalInQt, AUserPicksAUnitTypesAPeriodAndSeesItsEntries) {
    WriteRecord(record, SampleRecord());
    qt::QtBackend backend;
    BoxAnswerer answerer;
    journalview::CJournalDlg dialog(record, "1.2.0");
    // Filled by the action while RunModal runs and compared after it returns, hence declared
    // outside the lambda and captured by reference.
    std::vector<std::string> shown;
    // Once the window has read the record: it reads it while the window is served.
    WhenShowing(
        backend, [](const ui::Dialog& d) { return d.RowCount(id::kList) == 4; },
        [&](qt::DialogWindow& window) {
            auto* unit = WidgetOf<QComboBox>(window, id::kUnit);
            auto* from = WidgetOf<QLineEdit>(window, id::kFrom);
            auto* to = WidgetOf<QLineEdit>(window, id::kTo);
            auto* show = WidgetOf<QPushButton>(window, id::kShow);
            auto* list = WidgetOf<QAbstractItemView>(window, id::kList);
            ASSERT_TRUE(unit && from && to && show && list);
            window.activateWindow();
            // Typed keys go to the active window, and activation is only a request to the window
            // system, so the test waits up to two seconds for it.
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 2000));
            Settle();
            EXPECT_TRUE(ClickAndPick(unit, "адрес 5"));
            ClickAndType(from, "2026-12-01");
            ClickAndType(to, "2026-12-31");
            // Checked before the button is pressed, so that input which went astray shows up here
            // and not as a wrong list.
            EXPECT_EQ(unit->currentText().toStdString(), "адрес 5");
            EXPECT_EQ(from->text().toStdString(), "2026-12-01");
            EXPECT_EQ(to->text().toStdString(), "2026-12-31");
            QTest::mouseClick(show, Qt::LeftButton);
            const QAbstractItemModel* rows = list->model();
            // The rows are awaited and not read at once, since the list may follow the click only
            // after more events are served.
            EXPECT_TRUE(ServeUntil([&] { return rows->rowCount() == 2; }));
            Settle();
            for (int r = 0; r < rows->rowCount(); ++r)
                shown.push_back(rows->index(r, 5).data().toString().toStdString());
            // Ends the modal run from inside, which lets RunModal below return.
            dialog.EndDialog(ui::kIdCancel);
        });
    dialog.RunModal();
    // Drawn once it has ended: a picture taken while it runs would take its updates.
    EXPECT_TRUE(qt::RenderDialog(dialog).save(Screen("service-journal.png")));
    // Column 5 holds the values set, newest first. The 11 of "адрес 5" dates from 30 November,
    // before the period, and 61 belongs to "адрес 6".
    EXPECT_EQ(shown, (std::vector<std::string>{"Порог 1 = 13", "Порог 1 = 12"}));
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(answerer.texts.empty()) << answerer.texts.front();
}

// The list of units says when each is due; a user picks one by what it shows and sees
// that unit's entries.
TEST_F(JournalInQt, AUserPicksAUnitByItsDueDateAndSeesItsEntries) {
    // Holds today at 20 December 2026 while it lives; by the real calendar the texts expected
    // below would change from day to day.
    const FixedDay today({2026, 12, 20});
    WriteRecord(record, SampleRecord());
    const auto calibrated = [](const char* time, const char* unit, const char* day) {
        return journal::Entry{time,
                              unit,
                              "/dev/ttyUSB0, 9600",
                              "Калибровка АЦП",
                              {},
                              {{"Дата калибровки", day}},
                              journal::Outcome::Confirmed,
                              ""};
    };
    // Six months from 1 June is 1 December 2026, already past on the fixed day; six months from 1
    // November is 1 May 2027, still ahead. With the four sample entries the record has the six
    // rows awaited below.
    WriteRecord(record, {calibrated("2026-06-01T10:00:00.000+03:00", "адрес 5", "2026-06-01"),
                         calibrated("2026-11-01T10:00:00.000+03:00", "адрес 6", "2026-11-01")});
    qt::QtBackend backend;
    BoxAnswerer answerer;
    // No interval is set in units.csv here, so both units go by the 6 months given to the window.
    journalview::CJournalDlg dialog(record, "1.2.0", 6, journal::UnitTags(folder / "units.csv"));
    std::vector<std::string> units;
    // Stays -1 if the action does not get as far as reading the list, which the comparison at the
    // end then reports.
    int rows = -1;
    WhenShowing(
        backend, [](const ui::Dialog& d) { return d.RowCount(id::kList) == 6; },
        [&](qt::DialogWindow& window) {
            auto* unit = WidgetOf<QComboBox>(window, id::kUnit);
            auto* show = WidgetOf<QPushButton>(window, id::kShow);
            auto* list = WidgetOf<QAbstractItemView>(window, id::kList);
            ASSERT_TRUE(unit && show && list);
            for (int i = 0; i < unit->count(); ++i) units.push_back(unit->itemText(i).toStdString());
            window.activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 2000));
            Settle();
            // The pick goes by the whole text shown, due date included, while the filter behind it
            // must still find the unit.
            EXPECT_TRUE(ClickAndPick(unit, "адрес 5 (калибровка ПРОСРОЧЕНА: срок был 01.12.2026)"));
            QTest::mouseClick(show, Qt::LeftButton);
            // Three sample entries of "адрес 5" and its calibration.
            EXPECT_TRUE(ServeUntil([&] { return list->model()->rowCount() == 4; }));
            rows = list->model()->rowCount();
            dialog.EndDialog(ui::kIdCancel);
        });
    dialog.RunModal();
    EXPECT_TRUE(qt::RenderDialog(dialog).save(Screen("service-journal-due.png")));
    EXPECT_EQ(units,
              (std::vector<std::string>{journalview::kAllUnits, "адрес 5 (калибровка ПРОСРОЧЕНА: срок был 01.12.2026)",
                                        "адрес 6 (калибровка до 01.05.2027)"}));
    EXPECT_EQ(rows, 4);
    EXPECT_TRUE(answerer.texts.empty()) << answerer.texts.front();
}

// A user goes to the end of a long list (End) and narrows the period: the list changes
// in one go, not once per row it drops (which grew with the square of the rows), and the
// entry chosen stays chosen as the last of the period's rows.
TEST_F(JournalInQt, NarrowingALongListChosenAtItsEndChangesItOnceAndKeepsTheChoice) {
    // Being constexpr, it can be used in the condition's lambda below, which captures nothing.
    constexpr int kEntries = 3000;
    WriteDecember(record, kEntries);
    qt::QtBackend backend;
    BoxAnswerer answerer;
    journalview::CJournalDlg dialog(record, "1.2.0");
    std::string chosen, lastShown;
    int rows = 0, changes = 0, moves = 0;
    WhenShowing(
        backend, [](const ui::Dialog& d) { return d.RowCount(id::kList) == kEntries; },
        [&](qt::DialogWindow& window) {
            auto* from = WidgetOf<QLineEdit>(window, id::kFrom);
            auto* to = WidgetOf<QLineEdit>(window, id::kTo);
            auto* show = WidgetOf<QPushButton>(window, id::kShow);
            auto* list = WidgetOf<QAbstractItemView>(window, id::kList);
            ASSERT_TRUE(from && to && show && list);
            window.activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 2000));
            Settle();
            list->setFocus();
            QTest::keyClick(list, Qt::Key_End);
            // The key reaches the widget first; waiting on the dialog's own selection makes sure
            // that the choice has arrived there before the filter is used.
            EXPECT_TRUE(ServeUntil([&] { return dialog.Selection(id::kList) == kEntries - 1; }));
            // The list runs newest first, so the last row is the oldest entry. A period that
            // starts on the 1st keeps it, and it stays last however many newer rows go.
            chosen = dialog.Cell(id::kList, kEntries - 1, 5);
            ClickAndType(from, "2026-12-01");
            ClickAndType(to, "2026-12-10");
            QAbstractItemModel* model = list->model();
            // Set up after the End key and the typing, so the counts cover what the button causes
            // and nothing before it. The four model signals are the ways in which the list could
            // report its change; dropping rows one at a time would give one rowsRemoved for each.
            QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved),
                inserted(model, &QAbstractItemModel::rowsInserted), reset(model, &QAbstractItemModel::modelReset),
                laidOut(model, &QAbstractItemModel::layoutChanged),
                current(list->selectionModel(), &QItemSelectionModel::currentChanged);
            QTest::mouseClick(show, Qt::LeftButton);
            // How many rows remain is not fixed here, so the wait is for fewer than before.
            EXPECT_TRUE(ServeUntil([&] { return model->rowCount() < kEntries; }));
            Settle();
            rows = model->rowCount();
            // Counted after Settle, so that signals which follow the first drop in rows are
            // included.
            changes = static_cast<int>(removed.count() + inserted.count() + reset.count() + laidOut.count());
            moves = static_cast<int>(current.count());
            // Gives the column 5 cell of each selected row, and nothing when no row is selected,
            // hence the checks for empty below.
            const QModelIndexList selected = list->selectionModel()->selectedRows(5);
            lastShown = selected.isEmpty() ? std::string() : selected.front().data().toString().toStdString();
            EXPECT_EQ(selected.isEmpty() ? -1 : selected.front().row(), rows - 1);
            dialog.EndDialog(ui::kIdCancel);
        });
    dialog.RunModal();
    EXPECT_TRUE(qt::RenderDialog(dialog).save(Screen("service-journal-narrowed.png")));
    // Needed beside the row check in the action: with no rows left, rows - 1 would be -1, the same
    // number that stands for no selection there.
    EXPECT_GT(rows, 0);
    // A removal together with an insertion or a layout change still passes; a signal for each
    // dropped row does not.
    EXPECT_LE(changes, 2) << "the list changed row by row";
    EXPECT_LE(moves, 2) << "the current row wandered through the list";
    EXPECT_EQ(chosen, "Порог 1 = 0");
    EXPECT_EQ(lastShown, chosen);
    // The dialog's own idea of the selection must agree with the widget's, also after the window
    // has ended.
    EXPECT_EQ(dialog.Selection(id::kList), rows - 1);
    EXPECT_TRUE(answerer.texts.empty()) << answerer.texts.front();
}

TEST_F(JournalInQt, ThePdfReportReadsBackWithTheUnitItsValuesAndTheSignatureLine) {
    // Without the program Output would be empty and each text check would fail, so the test is
    // skipped and not failed.
    if (!Have("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; ./kalvio setup adds it";
    // An empty last day leaves the period open at its end.
    const journal::ReportScope scope{"1.2.0", "адрес 5", "2026-12-01", ""};
    const std::string html = journal::ReportHtml(SampleRecord(), scope);
    const auto pdf = folder / "report.pdf";
    // ASSERT, since without the file there is nothing to read back.
    ASSERT_EQ(qt::WritePdf(html, pdf), 0);
    // The closing "-" makes pdftotext write to standard output, which is what Output collects.
    const std::string text = Flowed(Output("pdftotext '" + pdf.string() + "' -"));
    EXPECT_THAT(text, HasSubstr("Kalvio 1.2.0"));
    EXPECT_THAT(text, HasSubstr("Устройство: адрес 5"));
    EXPECT_THAT(text, HasSubstr("Порог 1 = 13"));
    EXPECT_THAT(text, HasSubstr("Прибор не подтвердил запись"));
    EXPECT_THAT(text, HasSubstr("Инженер: ____________________ (подпись)"));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("Порог 1 = 11")));  // before the period

    // The pictures a person looks at: the report as laid out, and the PDF's first page.
    QTextDocument document;
    document.setHtml(QString::fromStdString(html));
    // The width comes before the size is read, because the height follows from how the text wraps
    // within it.
    document.setTextWidth(900);
    // The height is a fraction cut down to a whole number, so one is added to keep the last line:
    // 1200.4 gives 1201.
    QImage page(900, static_cast<int>(document.size().height()) + 1, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the report does not paint all of the page.
    page.fill(Qt::white);
    QPainter painter(&page);
    document.drawContents(&painter);
    // The painter has to let go of the image before it is saved.
    painter.end();
    EXPECT_TRUE(page.save(Screen("service-journal-report.png")));
    // This picture is for looking at and nothing checks it, so a missing pdftoppm does not skip or
    // fail the test.
    if (Have("pdftoppm")) {
        const std::string stem = QDir(KALVIO_SCREENS_DIR).filePath("service-journal-report-pdf").toStdString();
        // -f 1 -l 1 takes the first page alone, and -singlefile writes it as the stem plus ".png"
        // with no page number added.
        Output("pdftoppm -png -r 80 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + stem + "'");
    }
}

// A calibration visit as the record keeps it: thresholds, then the ADC calibration.
std::vector<journal::Entry> CalibrationVisit() {
    const std::string unit = "адрес 5", via = "/dev/ttyUSB0, 9600", engineer = "Иванов И. И.",
                      tag = "Насосная 2, датчик 3";
    // The values before and after differ in both operations (10 and 12, 1000 and 1111), so the two
    // columns of the certificate can be told apart. The gas is given with the calibration and not
    // with the thresholds.
    return {{"2026-12-19T10:05:00.000+03:00",
             unit,
             via,
             "Установка порогов",
             {{"Порог 1", "10"}, {"Порог 2", "20"}},
             {{"Порог 1", "12"}, {"Порог 2", "22"}},
             journal::Outcome::Confirmed,
             "",
             engineer,
             tag,
             {}},
            {"2026-12-19T10:30:00.000+03:00",
             unit,
             via,
             "Калибровка АЦП",
             {{"Точек", "1"}, {"Точка 1: код канала 1", "1000"}, {"Дата калибровки", "2026-03-01"}},
             {{"Точек", "1"}, {"Точка 1: код канала 1", "1111"}, {"Дата калибровки", "2026-12-19"}, {"Клеймо", "7"}},
             journal::Outcome::Confirmed,
             "",
             engineer,
             tag,
             {{"Газ", "метан"}, {"Партия баллона", "А-17"}, {"Годен до", "2027-06-30"}}},
            // Another unit the same day is another visit.
            {"2026-12-19T11:00:00.000+03:00",
             "адрес 6",
             via,
             "Установка порогов",
             {},
             {{"Порог 1", "99"}},
             journal::Outcome::Confirmed,
             "",
             engineer,
             "",
             {}}};
}

TEST_F(JournalInQt, TheCertificateIsOnePageWithAsFoundAsLeftTheGasTheDueDayAndSignatures) {
    if (!Have("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; ./kalvio setup adds it";
    const auto entries = CalibrationVisit();
    // Starting from the calibration, the visit takes in the thresholds set 25 minutes earlier on
    // the same unit, but not the entry of "адрес 6" half an hour later: two of the three.
    const auto visit = journal::VisitOf(entries, entries[1]);
    ASSERT_EQ(visit.size(), 2u);
    // The 6 is the interval in months: calibrated on 19.12.2026, the unit is due again by
    // 19.06.2027.
    const std::string html = journal::CertificateHtml(visit, {"1.1.4", {2026, 12, 19}, 6});
    const auto pdf = folder / "certificate.pdf";
    ASSERT_EQ(qt::WritePdf(html, pdf), 0);
    const std::string text = Flowed(Output("pdftotext '" + pdf.string() + "' -"));
    // A table row reads as one run of text once Flowed has joined its cells: "Порог 1 10 12" is
    // the name, the value found and the value left.
    for (const char* expected :
         {"Протокол калибровки", "Kalvio 1.1.4; дата документа: 19.12.2026", "Исполнитель: Иванов И. И.",
          "Насосная 2, датчик 3", "блок сенсора (БС)", "адрес 5, /dev/ttyUSB0, 9600", "Порог 1 10 12",
          "Точка 1: код канала 1 1000 1111", "Поверочная смесь: Газ метан", "Годен до 2027-06-30",
          "Дата калибровки: 19.12.2026; следующая калибровка до: 19.06.2027",
          "Представитель предприятия: ____________________ (подпись)", "стр. 1 из 1"})
        EXPECT_THAT(text, HasSubstr(expected)) << text;
    // Of the three entries, the one of "адрес 6" alone has a 99, so finding it would mean that the
    // entry got in.
    EXPECT_THAT(text, ::testing::Not(HasSubstr("99"))) << "another unit's entry";
    if (Have("pdftoppm")) {
        const std::string stem = QDir(KALVIO_SCREENS_DIR).filePath("service-journal-certificate-pdf").toStdString();
        Output("pdftoppm -png -r 80 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + stem + "'");
    }
}

TEST_F(JournalInQt, AFolderThatTakesNoFileLeavesNoPdfAndSaysWhy) {
    // The parent folder does not exist. The writer has to return an error and must not create the
    // folder to make the write succeed.
    EXPECT_NE(qt::WritePdf("<p>x</p>", folder / "missing" / "report.pdf"), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

}  // namespace
}  // namespace kalvio::test
