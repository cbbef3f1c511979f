// "Интервал калибровки" on the scripted backend: the unit the console reaches takes the
// interval typed, shown again when the window reopens; an empty field gives it the
// plant's again, and what is no interval is refused with the window kept open.
#include <gmock/gmock.h>

#include <fstream>

#include "ConsoleFixture.h"
#include "ReadingsFolder.h"
#include "journalview/UnitIntervalDlg.h"
#include "resources/ids/UnitIntervalIds.h"

namespace kalvio::test {
namespace {

namespace script = ui::script;
namespace id = ids::unit_interval;
using journalview::CUnitIntervalDlg;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Scripts the clicks and typing for the interval window, runs it to its close, then checks the
// button it returned, what the unit store holds and which messages were shown. The tests share one
// store, one unit and a plant interval of 6 months through the fixture. What one run stores, the
// next run can show.
class UnitIntervalDlgTest : public ConsoleTest, protected ReadingsFolder {
protected:
    int Run(std::vector<ui::Step> steps) {
        // The script goes in before the window runs: Run() comes back once a step has closed the
        // window, too late to add steps.
        backend.OnOpen(id::kTemplate, std::move(steps));
        return CUnitIntervalDlg(where, 6, units).Run();
    }

    journal::UnitTags units{folder / "units.csv"};
    // The last field is the line without its speed. Together with the unit's name it is the key
    // the store is asked by below.
    journal::Where where{"адрес 5", "/dev/ttyUSB0, 9600", "/dev/ttyUSB0"};
};

TEST_F(UnitIntervalDlgTest, GivesTheUnitItsOwnIntervalAndShowsItWhenOpenedAgain) {
    // The tag is set first so the check after the run can show that storing an interval leaves it
    // alone.
    ASSERT_EQ(units.Set("/dev/ttyUSB0", "адрес 5", "Насосная"), 0);
    EXPECT_EQ(Run({script::Type(id::kMonths, " 12 "), script::Click(id::kOk)}), ui::kIdOk);
    EXPECT_EQ(units.IntervalOf("/dev/ttyUSB0", "адрес 5"), 12);
    EXPECT_EQ(units.TagOf("/dev/ttyUSB0", "адрес 5"), "Насосная");

    std::string shown, unit, plant;
    // Steps run in order, so the texts are read before the next step empties the field.
    Run({script::Do([&](ui::Dialog& d) {
             shown = d.Text(id::kMonths);
             unit = d.Text(id::kUnit);
             plant = d.Text(id::kPlant);
         }),
         script::Type(id::kMonths, ""), script::Click(id::kOk)});
    EXPECT_EQ(shown, "12");
    EXPECT_EQ(unit, "адрес 5, /dev/ttyUSB0");
    EXPECT_EQ(plant, "Пустое поле: интервал предприятия, 6 мес.");
    // 0 stands for no interval of the unit's own.
    EXPECT_EQ(units.IntervalOf("/dev/ttyUSB0", "адрес 5"), 0) << "emptied: the plant's again";
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
}

TEST_F(UnitIntervalDlgTest, RefusesWhatIsNoIntervalAndKeepsTheWindowOpen) {
    // Whole numbers out of range, a fraction that must not be cut to 6, a word and a negative
    // number.
    for (const char* typed : {"0", "121", "6.5", "полгода", "-1"}) {
        const std::size_t seen = backend.MessageTexts().size();
        // Cancel follows OK to close the window left open. Had OK closed it, the result would be
        // kIdOk.
        EXPECT_EQ(Run({script::Type(id::kMonths, typed), script::Click(id::kOk), script::Click(ui::kIdCancel)}),
                  ui::kIdCancel)
            << typed;
        ASSERT_EQ(backend.MessageTexts().size(), seen + 1) << typed;
        EXPECT_EQ(backend.MessageTexts().back(), CUnitIntervalDlg::kBadMonths);
    }
    EXPECT_THAT(units.All(), IsEmpty());
}

TEST_F(UnitIntervalDlgTest, WithoutALinkSetsNothing) {
    EXPECT_EQ(CUnitIntervalDlg({"адрес 0", "", ""}, 6, units).Run(), ui::kIdCancel);
    EXPECT_THAT(backend.Opened(), IsEmpty());
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(CUnitIntervalDlg::kNoUnit));
}

TEST_F(UnitIntervalDlgTest, AnIntervalThatCouldNotBeKeptIsSaidAndTheWindowStays) {
    // A plain file stands where the store's path needs a folder, so units.csv cannot be created
    // under it.
    std::ofstream(folder / "file") << "x";
    backend.OnOpen(id::kTemplate,
                   {script::Type(id::kMonths, "12"), script::Click(id::kOk), script::Click(ui::kIdCancel)});
    EXPECT_EQ(CUnitIntervalDlg(where, 6, journal::UnitTags(folder / "file" / "units.csv")).Run(), ui::kIdCancel);
    ASSERT_EQ(backend.MessageTexts().size(), 1u);
    // rfind from position 0 is a prefix test: the message may go on after kNotSaved.
    EXPECT_EQ(backend.MessageTexts()[0].rfind(CUnitIntervalDlg::kNotSaved, 0), 0u);
}

}  // namespace
}  // namespace kalvio::test
