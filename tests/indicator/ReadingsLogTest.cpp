// The indicator console writes every cell of every cycle to its readings file.
#include <map>

#include "IndicatorFixture.h"
#include "ReadingsFolder.h"
#include "csv/CsvText.h"
#include "resources/ids/ReadingsLogIds.h"

namespace kalvio::test {
namespace {

namespace fs = std::filesystem;
namespace script = ui::script;
using indicator::CKalvioDlg;

class IndicatorReadings : public IndicatorConsoleTest, protected ReadingsFolder {};

// Splits a row at its commas.
std::vector<std::string> Fields(const std::string& row) {
    std::vector<std::string> fields(1);
    for (char c : row) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back().push_back(c);
    }
    return fields;
}

TEST_F(IndicatorReadings, EachCycleWritesARowPerCellStampedWithTheCycleTime) {
    Serve({31, 32}, false);
    const fs::path file =
        folder / ("kalvio-indicator-" + csv::text::DayStamp(std::chrono::system_clock::now()) + ".csv");
    backend.ChooseNext(folder);
    backend.OnOpen(
        console_ids::kTemplate,
        {script::Do([](ui::Dialog& d) { EXPECT_FALSE(d.IsMenuItemEnabled(kalvio::ids::readings_log::kStop)); }),
         script::Menu(kalvio::ids::readings_log::kStart), script::Menu(console_ids::kStart), WaitForCycles(3),
         script::Menu(kalvio::ids::readings_log::kStop), script::Menu(console_ids::kStop),
         script::Menu(console_ids::kExit)});
    CKalvioDlg().RunModal();

    const auto lines = Lines(file);
    ASSERT_GE(lines.size(), 1u + 3 * 3);  // a heading, then three whole cycles of three cells
    // Rows of one cycle share its time stamp; each cycle names cells 1, 2 and the new-unit cell.
    std::map<std::string, std::vector<std::string>> cellsByTime;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto f = Fields(lines[i]);
        ASSERT_EQ(f.size(), 8u) << lines[i];
        cellsByTime[f[0]].push_back(f[1] + ":" + f[2]);
    }
    for (const auto& [time, cells] : cellsByTime)
        EXPECT_EQ(cells, (std::vector<std::string>{"1:31", "2:32", "21:25"})) << time;
    EXPECT_TRUE(backend.MessageTexts().empty());
}

}  // namespace
}  // namespace kalvio::test
