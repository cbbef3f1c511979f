// "Тренды" on the scripted backend: what it lists and draws from a day of both consoles'
// files, how it zooms, pans and reads a cursor, what it exports, and how it takes a
// damaged, empty or missing folder.
#include <gmock/gmock.h>

#include "ConsoleFixture.h"
#include "TrendDay.h"
#include "journalview/LogFilter.h"
#include "resources/ids/TrendsIds.h"
#include "trends/TrendExport.h"
#include "trendview/TrendPlot.h"
#include "trendview/TrendsDlg.h"

namespace kalvio::test {
namespace {

namespace script = ui::script;
namespace id = ids::trends_window;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using trendview::CTrendsDlg;

// Plays scripted user steps against the trends window and checks what it shows, draws and exports.
// Run puts the typing of the day and the Show click ahead of a test's own steps and a Cancel after
// them, hands the script to the backend and then opens the window modally. The closed dialog stays
// in dialog_, so its texts, scroll state and plot can still be read afterwards; states in between
// are caught by script::Do steps. A test fills the folder before calling Run, and ColumnsWith and
// PlotPoint work only once Run has made the dialog.
class TrendsDlgTest : public ConsoleTest, public ReadingsFolder {
public:
    // Opens the window on the folder, shows the day, runs `steps`, closes it.
    CTrendsDlg& Run(std::vector<ui::Step> steps, const std::string& day = kTrendDay) {
        steps.insert(steps.begin(),
                     {script::Type(id::kFrom, day), script::Type(id::kTo, day), script::Click(id::kShow)});
        steps.push_back(script::Click(ui::kIdCancel));
        // The script has to be registered before RunModal, which plays it and returns only after
        // the closing Cancel.
        backend.OnOpen(id::kTemplate, std::move(steps));
        // Each Run replaces the dialog, so a reference returned by an earlier Run is no longer
        // valid.
        dialog_ = std::make_unique<CTrendsDlg>(folder);
        EXPECT_EQ(dialog_->RunModal(), ui::kIdCancel);
        return *dialog_;
    }
    // The plot's pixel columns that hold `colour` anywhere.
    std::vector<bool> ColumnsWith(ui::Rgb colour) const {
        const ui::Image plot = dialog_->ImageOf(id::kPlot);
        // One flag a column, so a test can turn an hour into an index by its share of the width.
        std::vector<bool> columns(static_cast<std::size_t>(plot.Width()));
        for (int x = 0; x < plot.Width(); ++x)
            for (int y = 0; y < plot.Height(); ++y)
                if (plot.Pixel(x, y) == colour) columns[static_cast<std::size_t>(x)] = true;
        return columns;
    }
    // The window's point at `share` of the plot's width, halfway down.
    ui::Point PlotPoint(double share) const {
        const ui::Rect plot = dialog_->ControlRect(id::kPlot);
        return {plot.left + static_cast<int>(share * plot.Width()), plot.top + plot.Height() / 2};
    }
    // With the default mode the file starts afresh with byte order mark and heading. With
    // std::ios::app only rows are added, as a second heading in the middle would not be a reading.
    void WriteSensor(const std::vector<std::string>& lines, const std::ios::openmode mode = std::ios::trunc) {
        std::ofstream out(folder / (std::string(kSensorStem) + "-" + kTrendDay + ".csv"), std::ios::binary | mode);
        if (mode == std::ios::trunc) out << csv::text::kByteOrderMark << readings::rows::SensorHeader();
        for (const auto& line : lines) out << line;
    }
    // A reading every 10 s from `hour` for an hour.
    static std::vector<std::string> HourOfReadings(int hour) {
        // Gives 360 rows, the last at 59:50, so the rows of two neighbouring hours never share a
        // time.
        std::vector<std::string> lines;
        for (int second = 0; second < 3600; second += 10)
            lines.push_back(SensorLine(MoscowTime(2026, 12, 15, hour, 0, 0) + std::chrono::seconds(second), 10));
        return lines;
    }
    std::unique_ptr<CTrendsDlg> dialog_;
};

// The expected total is 8280 + 1380 = 9660. For the hour from 12:00 the sensor file has no rows at
// all, while the indicator file has rows marked as lost, and these must not be counted as
// readings.
TEST_F(TrendsDlgTest, ListsTheUnitsOfTheDayAndDrawsEachWithItsThresholdsAndTheLostHourBlank) {
    WriteTrendDay(folder);
    const CTrendsDlg& d = Run({});
    // "All units" comes first, then the units by name. The same order gives the curves their
    // colours.
    EXPECT_THAT(d.Items(id::kUnit), ElementsAre(journalview::kAllUnits, kIndicatorUnit, kSensorStem));
    // 23 hours of a reading every 10 s, and 23 of a cycle a minute.
    EXPECT_EQ(d.Text(id::kStatus), "Приборов: 2; показаний: " + std::to_string(23 * 360 + 23 * 60));
    EXPECT_EQ(d.Text(id::kLegend), std::string("чёрный - ") + kIndicatorUnit + "; синий - " + kSensorStem);
    EXPECT_EQ(d.Text(id::kValueLabels[0]), "60.0");  // above the profile's 55
    // The sensor unit is the second curve, hence index 1.
    const auto sensor = ColumnsWith(trendview::CurveOf(1).colour);
    const auto threshold2 = ColumnsWith(trendview::kThreshold2);
    // Turns an hour of the day into a plot column: on a plot 480 wide, 12.5 would be column 250.
    const auto at = [width = static_cast<double>(sensor.size())](double hour) {
        return static_cast<std::size_t>(hour * width / 24);
    };
    for (const double hour : {2.0, 11.9, 13.1, 23.9}) EXPECT_TRUE(sensor[at(hour)]) << hour;
    // The bounds stay 0.05 of an hour inside the gap, so pixels rounded at its edges do not count.
    // A line joining the readings on both sides would colour these columns and fail here.
    for (std::size_t x = at(12.05); x < at(12.95); ++x) EXPECT_FALSE(sensor[x]) << x;
    // A threshold holds across the gap: the unit did not say it changed.
    EXPECT_TRUE(threshold2[at(12.5)]);
    // The time axis: midnight by its date, then round hours.
    EXPECT_EQ(d.Text(id::kTimeLabels[0]), "15.12");
    EXPECT_THAT(d.Text(id::kTimeLabels[1]), HasSubstr(":00"));
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
}

TEST_F(TrendsDlgTest, ZoomsAndPansWithinThePeriod) {
    WriteTrendDay(folder);
    const CTrendsDlg& d =
        Run({script::Click(id::kZoomIn), script::Click(id::kZoomIn), script::Do([](ui::Dialog& w) {
                 // A quarter of the day, about its middle.
                 const ui::ScrollInfo info = w.GetScrollInfo(id::kScroll);
                 // max is the length of the period and page the width of the view, both in
                 // seconds, so the last position is 24 h - 6 h = 18 h. Right goes there in one
                 // request.
                 EXPECT_EQ(info.max, 24 * 3600);
                 EXPECT_EQ(info.page, 6 * 3600);
                 // Zooming keeps the middle of the view: 00:00 to 24:00 becomes 06:00 to 18:00,
                 // then 09:00 to 15:00.
                 EXPECT_EQ(info.position, 9 * 3600);
                 EXPECT_EQ(w.Text(id::kTimeLabels[0]), "09:00");
             }),
             script::Scroll(id::kScroll, ui::ScrollRequest::Right),
             script::Do([](ui::Dialog& w) { EXPECT_EQ(w.GetScrollInfo(id::kScroll).position, 18 * 3600); }),
             script::Scroll(id::kScroll, ui::ScrollRequest::PageRight),  // already at the end
             script::Do([](ui::Dialog& w) { EXPECT_EQ(w.GetScrollInfo(id::kScroll).position, 18 * 3600); }),
             script::Scroll(id::kScroll, ui::ScrollRequest::ThumbPosition, 3600), script::Do([](ui::Dialog& w) {
                 // A thumb request carries the position itself, in seconds from the start of the
                 // period: 3600 is 01:00.
                 EXPECT_EQ(w.GetScrollInfo(id::kScroll).position, 3600);
                 EXPECT_EQ(w.Text(id::kTimeLabels[0]), "01:00");
             }),
             script::Click(id::kZoomOut), script::Click(id::kZoomOut), script::Click(id::kZoomOut)});
    // Out past the period stops at the whole day.
    EXPECT_EQ(d.GetScrollInfo(id::kScroll).page, 24 * 3600);
    // A view as wide as the period can only start at its beginning, wherever it was scrolled
    // before.
    EXPECT_EQ(d.GetScrollInfo(id::kScroll).position, 0);
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
}

TEST_F(TrendsDlgTest, ZoomedToMinutesItReadsTheRowsThemselvesAndExportsThem) {
    WriteTrendDay(folder);
    const auto csv = folder / "trend.csv";
    // The first zoom shows 06:00 to 18:00 and Left moves it to 00:00 to 12:00, which puts 06:00 in
    // the middle for the zooms that follow.
    std::vector<ui::Step> steps = {script::Click(id::kZoomIn), script::Scroll(id::kScroll, ui::ScrollRequest::Left)};
    // From half a day about 06:00 down to the shortest view, 05:59 to 06:01.
    for (int i = 0; i < 9; ++i) steps.push_back(script::Click(id::kZoomIn));
    // The answer to the file dialog has to be set before the click that opens it.
    steps.push_back(script::Do([&](ui::Dialog&) { backend.ChooseNext(csv); }));
    steps.push_back(script::Click(id::kExportCsv));
    const CTrendsDlg& d = Run(std::move(steps));
    // Nine halvings of 12 hours would give about 84 seconds; the view stops at its shortest, 120.
    EXPECT_EQ(d.GetScrollInfo(id::kScroll).page, 120);
    EXPECT_EQ(d.GetScrollInfo(id::kScroll).position, 5 * 3600 + 59 * 60);
    // The end of the view is left out: twelve sensor rows from 05:59:00 to 06:00:50 and indicator
    // rows at 05:59 and 06:00. Counting 06:01:00 as well would give 16.
    EXPECT_EQ(d.Text(id::kStatus), "Приборов: 2; показаний: 14");
    // A row a reading: the two cycles of the indicator unit and twelve of the sensor unit.
    const auto lines = Lines(csv);
    // One heading line and the 14 readings.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_THAT(lines[0], StartsWith(csv::text::kByteOrderMark));
    EXPECT_THAT(lines[1], HasSubstr("05:59:00"));
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(std::string(CTrendsDlg::kExported) + csv.string()));
}

TEST_F(TrendsDlgTest, ADoubleClickReadsTheTimeAndValueThereAndMarksIt) {
    WriteTrendDay(folder);
    std::string atSix, inTheGap;
    std::vector<bool> cursorAtSix;
    // Entry 2 is the sensor unit, after "all units" and the indicator unit. Only the sensor is
    // drawn, so the lost hour has no rows to read.
    Run({script::Select(id::kUnit, 2), script::Click(id::kShow), script::Do([&](ui::Dialog&) {
             // The step runs inside RunModal, when Run has already set dialog_, so PlotPoint can
             // be used here.
             const ui::Point six = PlotPoint(0.25);
             dialog_->DeliverDoubleClick(six.x, six.y);
             atSix = dialog_->Text(id::kCursor);
             // Taken before the second double-click, so the mark seen is the one for 06:00.
             cursorAtSix = ColumnsWith(trendview::kCursorColour);
             const ui::Point gap = PlotPoint(12.5 / 24);
             dialog_->DeliverDoubleClick(gap.x, gap.y);
             inTheGap = dialog_->Text(id::kCursor);
         })});
    EXPECT_EQ(dialog_->Text(id::kLegend), std::string("чёрный - ") + kSensorStem);
    EXPECT_THAT(atSix, StartsWith("15.12.2026 0"));
    EXPECT_THAT(atSix, HasSubstr(std::string(kSensorStem) + ": "));
    EXPECT_THAT(atSix, HasSubstr("пороги 20.0 и 40.0"));
    // Guards the index below: the vector stays empty if the step never ran.
    ASSERT_FALSE(cursorAtSix.empty());
    // PlotPoint(0.25) rounds down just as this division does, so both name the same column.
    EXPECT_TRUE(cursorAtSix[cursorAtSix.size() / 4]);
    EXPECT_EQ(inTheGap, CTrendsDlg::kNothingThere);
}

TEST_F(TrendsDlgTest, AnySetOfUnitsIsDrawnTogetherAsAddedAndRemoved) {
    WriteTrendDay(folder);
    const std::string third = std::string(kSensorStem) + "-7";
    {
        std::ofstream out(folder / (third + "-" + kTrendDay + ".csv"), std::ios::binary);
        out << csv::text::kByteOrderMark << readings::rows::SensorHeader();
        for (const auto& line : HourOfReadings(9)) out << line;  // inside the zoomed half day
    }
    // The drop-down's entry of `unit`, as the window lists them.
    const auto pick = [](const std::string& unit) {
        // `unit` is captured by value because the step runs long after pick has returned.
        return script::Do([unit](ui::Dialog& w) {
            const auto items = w.Items(id::kUnit);
            const auto at = std::find(items.begin(), items.end(), unit);
            // Leaves the step if the unit is not listed, before an index past the end could be
            // picked.
            ASSERT_NE(at, items.end()) << unit;
            w.UserPicked(id::kUnit, static_cast<int>(at - items.begin()));
        });
    };
    struct Seen {
        std::string status, legend;
        std::vector<std::string> listed;
        int page = 0;
        bool removable = false;
    };
    std::vector<Seen> seen;
    // One step used six times; each use appends a snapshot to `seen`, so the checks below go by
    // the order of the script.
    const auto look = script::Do([&](ui::Dialog& w) {
        std::vector<std::string> listed;
        for (int r = 0; r < w.RowCount(id::kChosen); ++r) listed.push_back(w.Cell(id::kChosen, r, 0));
        seen.push_back({w.Text(id::kStatus), w.Text(id::kLegend), listed, w.GetScrollInfo(id::kScroll).page,
                        w.IsEnabled(id::kRemove)});
    });
    // The snapshots follow the opening, the first add, the double add, the removal, the add of all
    // units and the final Show.
    Run({look, script::Click(id::kZoomIn), pick(third), script::Click(id::kAdd), look, pick(kIndicatorUnit),
         script::Click(id::kAdd), script::Click(id::kAdd), look, script::Select(id::kChosen, 0),
         script::Click(id::kRemove), look, pick(journalview::kAllUnits), script::Click(id::kAdd), look,
         script::Click(id::kShow), look});
    ASSERT_EQ(seen.size(), 6u);
    // Nothing listed: the drop-down's choice, all units, drawn; nothing to take off.
    EXPECT_THAT(seen.front().status, StartsWith("Приборов: 3;"));
    EXPECT_FALSE(seen.front().removable);
    // With the opening state dropped, seen[0] to seen[4] are the states after the user's changes.
    seen.erase(seen.begin());
    // One unit added: only it, the zoom kept.
    EXPECT_EQ(seen[0].status, "Приборов: 1; показаний: 360");
    EXPECT_THAT(seen[0].listed, ElementsAre(third));
    // Half a day is still shown, so adding a unit does not reset the view.
    EXPECT_EQ(seen[0].page, 12 * 3600);
    EXPECT_TRUE(seen[0].removable);
    // A second, added twice: listed once, both drawn.
    EXPECT_THAT(seen[1].listed, ElementsAre(third, kIndicatorUnit));
    // Colours follow the order of adding: the third unit stays black although the indicator unit
    // stands before it in the drop-down.
    EXPECT_EQ(seen[1].legend, "чёрный - " + third + "; синий - " + kIndicatorUnit);
    EXPECT_THAT(seen[1].status, StartsWith("Приборов: 2;"));
    // The first taken off.
    EXPECT_THAT(seen[2].listed, ElementsAre(kIndicatorUnit));
    // With the first entry gone, the remaining unit moves up to the first colour.
    EXPECT_EQ(seen[2].legend, std::string("чёрный - ") + kIndicatorUnit);
    // "All units" adds the rest; "Показать" draws the list over the whole day.
    EXPECT_THAT(seen[3].listed, ElementsAre(kIndicatorUnit, kSensorStem, third));
    EXPECT_THAT(seen[3].status, StartsWith("Приборов: 3;"));
    EXPECT_THAT(seen[4].status, StartsWith("Приборов: 3;"));
    // Unlike an add, Show goes back to the whole period.
    EXPECT_EQ(seen[4].page, 24 * 3600);
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
}

TEST_F(TrendsDlgTest, RowsAppendedWhileItIsOpenAppearOnShow) {
    WriteSensor(HourOfReadings(1));
    Run({script::Do([&](ui::Dialog& w) {
             EXPECT_EQ(w.Text(id::kStatus), "Приборов: 1; показаний: 360");
             // Appended while the window is open. The 720 readings checked at the end, 360 + 360,
             // appear only if Show reads the file again.
             WriteSensor(HourOfReadings(2), std::ios::app);
         }),
         script::Click(id::kShow)});
    EXPECT_EQ(dialog_->Text(id::kStatus), "Приборов: 1; показаний: 720");
}

TEST_F(TrendsDlgTest, SaysWhatAnEmptyDamagedOrMissingFolderHolds) {
    // `drawn` also tells whether the export and zoom buttons must be enabled, as without a plot
    // they have nothing to work on.
    struct Case {
        const char* name;
        std::function<void(TrendsDlgTest&)> write;
        std::string status;
        bool drawn;
    };
    const Case cases[] = {
        {"empty", [](TrendsDlgTest&) {}, CTrendsDlg::kEmpty, false},
        {"damaged",
         [](TrendsDlgTest& t) {
             // The torn line stands between two good rows, so the expected 2 readings and 1
             // unreadable line show that reading goes on past the damage.
             t.WriteSensor({SensorLine(MoscowTime(2026, 12, 15, 1, 0, 0), 10), "torn,line\r\n",
                            SensorLine(MoscowTime(2026, 12, 15, 1, 0, 10), 11)});
         },
         std::string("Приборов: 1; показаний: 2") + journalview::kUnreadable + "1", true},
        {"missing", [](TrendsDlgTest& t) { std::filesystem::remove_all(t.folder); },
         CTrendsDlg::kNoFolder + folder.string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder: files of the case before are cleared, and the
        // folder is made again even if a case removed it.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        c.write(*this);
        const CTrendsDlg& d = Run({});
        EXPECT_EQ(d.Text(id::kStatus), c.status);
        for (const int command : {id::kExportCsv, id::kExportPng, id::kZoomIn})
            EXPECT_EQ(d.IsEnabled(command), c.drawn);
    }
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
}

TEST_F(TrendsDlgTest, SavesThePlotAsShownAsPng) {
    WriteTrendDay(folder);
    // The name is chosen without an extension; the file and the message below must both carry the
    // added ".png".
    const auto file = folder / "trend";
    Run({script::Do([&](ui::Dialog&) { backend.ChooseNext(file); }), script::Click(id::kExportPng)});
    // The first four bytes of the PNG signature. The escape ends after 89 because P is not a hex
    // digit.
    EXPECT_THAT(Contents(folder / "trend.png"), StartsWith("\x89PNG"));
    EXPECT_THAT(backend.MessageTexts(),
                ElementsAre(std::string(CTrendsDlg::kExported) + (folder / "trend.png").string()));
}

TEST_F(TrendsDlgTest, AChosenFolderIsReadAndADateThatIsNoneIsRefused) {
    std::filesystem::create_directories(folder / "elsewhere");
    WriteTrendDay(folder / "elsewhere");
    // Scripted by hand and not through Run, because this window must open on another folder and
    // the day must be typed before the folder is chosen.
    backend.OnOpen(id::kTemplate, {script::Type(id::kFrom, kTrendDay), script::Type(id::kTo, kTrendDay),
                                   script::Do([&](ui::Dialog&) { backend.ChooseNext(folder / "elsewhere"); }),
                                   script::Click(id::kChooseFolder), script::Type(id::kFrom, "15.12.2026"),
                                   script::Click(id::kShow), script::Click(ui::kIdCancel)});
    // This folder is never created, so the window opens with nothing to read until the user
    // chooses another.
    CTrendsDlg d(folder / "none");
    d.RunModal();
    EXPECT_EQ(d.Text(id::kFolder), (folder / "elsewhere").string());
    // The refused date leaves the chosen folder's two units in the status. No valid Show was
    // clicked, so choosing the folder was itself enough to read it.
    EXPECT_THAT(d.Text(id::kStatus), StartsWith("Приборов: 2;"));
    // The only message is about the date, typed day first where the window takes year first;
    // opening on a missing folder raises none.
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(journalview::kBadDate));
}

}  // namespace
}  // namespace kalvio::test
