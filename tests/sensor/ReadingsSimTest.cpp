// The sensor console's readings file and graph picture, driven from its menu against
// the simulator.
#include <png.h>

#include "ConsoleFixture.h"
#include "LinkSettings.h"
#include "ReadingsFolder.h"
#include "SimTraffic.h"
#include "readings/ConsoleLog.h"
#include "csv/CsvText.h"
#include "resources/ids/ReadingsLogIds.h"
#include "resources/ids/SensorConsoleIds.h"
#include "sensor/Dekta.h"
#include "sensor/Graphic.h"
#include "sim/Simulator.h"

namespace kalvio::test {
namespace {

namespace fs = std::filesystem;
namespace script = ui::script;
namespace ids = kalvio::ids::sensor_console;
using sensor::CDektaDlg;
using ::testing::Each;
using ::testing::ElementsAre;

// Runs the console dialog against a simulated unit on a pseudo-terminal and judges it by the files
// in the test folder and the path requests and messages the backend recorded. Answers and steps
// are queued first, because RunModal returns only once the script has closed the dialog. Values
// needed later, such as a row count or a control's size, are captured by reference inside a step
// and checked afterwards.
class SensorReadings : public ConsoleTest, protected ReadingsFolder {
protected:
    SensorReadings() : unit(sim::Simulator::Sensor(1)) {
        std::string error;
        const std::string path = unit->StartPty({}, 0, &error);
        EXPECT_FALSE(path.empty()) << error;
        UseSerialLink(path);
        EXPECT_EQ(unit->Control("concentration 12.5"), "ok");
    }
    static CDektaDlg& Console(ui::Dialog& d) { return static_cast<CDektaDlg&>(d); }
    // Sorted because a directory iterator promises no order, while the midnight test compares the
    // list element by element.
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    // The first line is the header, so a file of four lines holds three rows. The empty case is
    // handled apart because subtracting 1 from an unsigned zero would wrap to a huge count and end
    // a wait at once.
    static std::size_t Rows(const fs::path& file) {
        const auto lines = Lines(file);
        return lines.empty() ? 0 : lines.size() - 1;
    }
    // File and count are captured by value, as the step runs after this function has returned. The
    // test is for at least that many rows, since several polls may be logged between two checks.
    ui::Step WaitForRows(fs::path file, std::size_t rows) {
        return script::WaitUntil([file, rows](ui::Dialog&) { return Rows(file) >= rows; });
    }
    static ui::Step ExpectLogMenu(bool logging) {
        return script::Do([logging](ui::Dialog& d) {
            EXPECT_EQ(d.IsMenuItemEnabled(kalvio::ids::readings_log::kStart), !logging);
            EXPECT_EQ(d.IsMenuItemEnabled(kalvio::ids::readings_log::kStop), logging);
        });
    }
    fs::path Today() const {
        return folder / ("kalvio-sensor-" + csv::text::DayStamp(std::chrono::system_clock::now()) + ".csv");
    }
    std::unique_ptr<sim::Simulator> unit;
};

TEST_F(SensorReadings, EveryPollBecomesARowUntilTheLogIsStopped) {
    const fs::path file = Today();
    backend.ChooseNext(folder);
    std::size_t rowsAtStop = 0;
    backend.OnOpen(
        ids::kTemplate,
        {ExpectLogMenu(false), script::Menu(kalvio::ids::readings_log::kStart), ExpectLogMenu(true),
         script::Menu(ids::kStart), WaitForRows(file, 3), script::Menu(kalvio::ids::readings_log::kStop),
         ExpectLogMenu(false), script::Do([&](ui::Dialog&) { rowsAtStop = Rows(file); }),
         // Polls go on; the file does not grow.
         script::WaitUntil([this](ui::Dialog&) { return Received(*unit).size() > 20; }), script::Menu(ids::kExit)});
    CDektaDlg().RunModal();

    // Polling went on until the unit had received more than 20 messages, so an equal count shows
    // that stopping the log, not a lack of polls, ended the rows.
    EXPECT_EQ(Rows(file), rowsAtStop);
    const auto lines = Lines(file);
    ASSERT_GE(lines.size(), 4u);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // With registers 0 and 1 at 100 and 200 the text sought is ",100,200,12.5,". The outer
        // commas keep longer numbers such as 5100 or 12.55 from matching.
        const std::string expected =
            "," + std::to_string(unit->Register(0)) + "," + std::to_string(unit->Register(1)) + ",12.5,";
        EXPECT_NE(lines[i].find(expected), std::string::npos) << lines[i];
    }
    ASSERT_EQ(backend.PathRequests().size(), 1u);
    EXPECT_EQ(backend.PathRequests()[0].kind, ui::PathRequest::Kind::Folder);
    EXPECT_EQ(readings::ConsoleLog::RememberedFolder(), folder);
    EXPECT_THAT(backend.MessageTexts(), ::testing::IsEmpty());
}

TEST_F(SensorReadings, RowsAfterMidnightGoToTheNextDaysFile) {
    SetClock clock;
    // One second before midnight at the turn of the year, so day, month and year all change in the
    // file name while the log is running.
    clock.Set(MoscowTime(2026, 12, 31, 23, 59, 59, 0), std::chrono::milliseconds(200));
    const fs::path newYear = folder / "kalvio-sensor-2027-01-01.csv";
    backend.ChooseNext(folder);
    backend.OnOpen(ids::kTemplate, {script::Menu(kalvio::ids::readings_log::kStart), script::Menu(ids::kStart),
                                    WaitForRows(newYear, 2), script::Menu(ids::kExit)});
    CDektaDlg().RunModal();
    EXPECT_THAT(Files(), ElementsAre(folder / "kalvio-sensor-2026-12-31.csv", newYear));
    EXPECT_GE(Rows(folder / "kalvio-sensor-2026-12-31.csv"), 1u);
    for (const auto& line : Lines(newYear)) EXPECT_EQ(line.find("2026-12-31"), std::string::npos) << line;
}

TEST_F(SensorReadings, AFolderRemovedWhileLoggingIsReportedOnceAndLoggingStops) {
    const fs::path file = Today();
    backend.ChooseNext(folder);
    backend.OnOpen(ids::kTemplate, {script::Menu(kalvio::ids::readings_log::kStart), script::Menu(ids::kStart),
                                    WaitForRows(file, 2), script::Do([this](ui::Dialog&) { fs::remove_all(folder); }),
                                    script::WaitUntil([this](ui::Dialog&) { return !backend.MessageTexts().empty(); }),
                                    // Many more polls: none of them speaks again.
                                    script::Do([this](ui::Dialog&) {
                                        // The baseline is taken after the message has appeared, so
                                        // the further messages counted from it all come after the
                                        // failure.
                                        const auto from = Received(*unit).size();
                                        backend.WaitServing([&] { return Received(*unit).size() > from + 10; },
                                                            std::chrono::seconds(10));
                                    }),
                                    ExpectLogMenu(false), script::Menu(ids::kExit)});
    CDektaDlg().RunModal();
    // Matching a list of one element also fails on a repeated message.
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(std::string(readings::ConsoleLog::kStopped) +
                                                    "папка не найдена (удалена или отключена).\n" + file.string()));
}

TEST_F(SensorReadings, AFolderThatTakesNoFileIsSaidAtOnceAndNothingStarts) {
    const fs::path missing = folder / "missing";
    backend.ChooseNext(missing);
    backend.ChooseNext(std::nullopt);  // the second try is cancelled
    backend.OnOpen(ids::kTemplate, {script::Menu(kalvio::ids::readings_log::kStart), ExpectLogMenu(false),
                                    script::Menu(kalvio::ids::readings_log::kStart), script::Menu(ids::kExit)});
    CDektaDlg().RunModal();
    // Only the first try speaks; the cancelled one adds no message. The name is built here because
    // Today() points into the existing folder.
    EXPECT_THAT(
        backend.MessageTexts(),
        ElementsAre(
            std::string(readings::ConsoleLog::kNotStarted) + "папка не найдена (удалена или отключена).\n" +
            (missing / ("kalvio-sensor-" + csv::text::DayStamp(std::chrono::system_clock::now()) + ".csv")).string()));
    // The folder picked last is offered again, even one that failed: the user may mean to create it.
    ASSERT_EQ(backend.PathRequests().size(), 2u);
    EXPECT_EQ(backend.PathRequests()[1].start, missing);
}

// The picture as written: its size and pixels, read back by libpng.
struct Picture {
    int width = 0, height = 0;
    std::vector<png_byte> rgb;
    // Looks for one pixel of exactly this colour, which works because PNG is lossless. Writing the
    // bound as i + 2 avoids subtracting from the unsigned size, so an empty buffer simply gives
    // false.
    bool Has(ui::Rgb colour) const {
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i] == colour.r && rgb[i + 1] == colour.g && rgb[i + 2] == colour.b) return true;
        return false;
    }
};

// A failed read gives an empty picture of 0 by 0, which then fails the caller's size checks.
Picture ReadPng(const fs::path& file) {
    png_image image{};
    // libpng refuses the image unless the version is set before the first call.
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
    // Set after the header is read and before PNG_IMAGE_SIZE, which multiplies width, height and
    // the channels of this format: 4 by 2 pixels in RGB take 24 bytes.
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows. On failure the partly filled picture is
    // dropped, so a width above 0 means the pixels were read.
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return {};
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

TEST_F(SensorReadings, TheGraphIsSavedAsPngAtTheViewShown) {
    const fs::path blank = folder / "blank.png", scrolled = folder / "scrolled";
    backend.ChooseNext(blank);
    backend.ChooseNext(scrolled);  // no extension: the picture gets one
    ui::Rect client;
    backend.OnOpen(
        ids::kTemplate,
        {script::Do([](ui::Dialog& d) { EXPECT_FALSE(d.IsMenuItemEnabled(ids::kSaveGraph)); }),
         script::Menu(ids::kStart), script::WaitUntil([](ui::Dialog& d) { return Console(d).GraphFull() != 0; }),
         // Stopping blanks the visible half; the curve stays in the older half.
         script::Menu(ids::kStop), script::Menu(ids::kSaveGraph),
         script::Scroll(ids::kGraphScrollBar, ui::ScrollRequest::Right), script::Menu(ids::kSaveGraph),
         script::Do([&](ui::Dialog& d) { client = d.ControlRect(ids::kGraphPlaceholder); }), script::Menu(ids::kExit)});
    CDektaDlg().RunModal();

    const Picture atStart = ReadPng(blank), atEnd = ReadPng(folder / "scrolled.png");
    // The picture leaves out the edge on both sides: with an edge of 2, a control 300 wide would
    // give 296.
    const int width = client.Width() - 2 * sensor::CGraphic::kEdge,
              height = client.Height() - 2 * sensor::CGraphic::kEdge;
    for (const Picture* p : {&atStart, &atEnd}) {
        EXPECT_EQ(p->width, width);
        EXPECT_EQ(p->height, height);
    }
    // The first picture is the blanked view, hatch without curve; the second, after scrolling
    // right, must show the curve. Together they show that the saved picture follows the scroll
    // position.
    EXPECT_FALSE(atStart.Has(sensor::CGraphic::kCurveColour));
    EXPECT_TRUE(atStart.Has(sensor::CGraphic::kHatch));
    EXPECT_TRUE(atEnd.Has(sensor::CGraphic::kCurveColour));
    EXPECT_THAT(backend.MessageTexts(), ::testing::IsEmpty());
}

TEST_F(SensorReadings, AGraphThatCannotBeWrittenIsSaidPlainly) {
    const fs::path missing = folder / "missing" / "graph.png";
    backend.ChooseNext(missing);
    // Saving is disabled until there is a graph, so the script waits for the menu item before
    // choosing it.
    backend.OnOpen(ids::kTemplate, {script::Menu(ids::kStart), script::WaitUntil([](ui::Dialog& d) {
                                        return d.IsMenuItemEnabled(ids::kSaveGraph);
                                    }),
                                    script::Menu(ids::kSaveGraph), script::Menu(ids::kExit)});
    CDektaDlg().RunModal();
    EXPECT_THAT(backend.MessageTexts(),
                ElementsAre("График не сохранён: папка не найдена (удалена или отключена).\n" + missing.string()));
}

}  // namespace
}  // namespace kalvio::test
