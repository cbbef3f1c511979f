// "Метка прибора" on the scripted backend: the unit the console reaches takes the name
// typed, shown again when the window reopens, and a name that could not be kept is said.
#include <gmock/gmock.h>

#include <fstream>

#include "ConsoleFixture.h"
#include "ReadingsFolder.h"
#include "journalview/UnitTagDlg.h"
#include "resources/ids/UnitTagIds.h"

namespace kalvio::test {
namespace {

namespace script = ui::script;
namespace id = ids::unit_tag;
using journalview::CUnitTagDlg;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the tag window against a store in the test's folder and checks the result three ways: the
// button returned, the name the store gives back and the messages shown. Each scripted run gets
// its steps through OnOpen before Run() is called. The store is asked by line and unit, the line
// without its speed.
class UnitTagDlgTest : public ConsoleTest, protected ReadingsFolder {
protected:
    journal::UnitTags tags{folder / "units.csv"};
    journal::Where where{"адрес 5", "/dev/ttyUSB0, 9600", "/dev/ttyUSB0"};
};

TEST_F(UnitTagDlgTest, NamesTheUnitAndShowsTheNameWhenOpenedAgain) {
    // The outer blanks are dropped, while the comma and the blanks inside the name must survive
    // being stored.
    backend.OnOpen(id::kTemplate, {script::Type(id::kTag, "  Насосная 2, датчик 3 "), script::Click(id::kOk)});
    EXPECT_EQ(CUnitTagDlg(where, tags).Run(), ui::kIdOk);
    EXPECT_EQ(tags.TagOf("/dev/ttyUSB0", "адрес 5"), "Насосная 2, датчик 3");

    std::string shown, unit;
    // The window's texts are copied out from within the script, while it is open. Cancel then
    // closes it without storing anything new.
    backend.OnOpen(id::kTemplate, {script::Do([&](ui::Dialog& d) {
                                       shown = d.Text(id::kTag);
                                       unit = d.Text(id::kUnit);
                                   }),
                                   script::Click(ui::kIdCancel)});
    CUnitTagDlg(where, tags).Run();
    EXPECT_EQ(shown, "Насосная 2, датчик 3");
    EXPECT_EQ(unit, "адрес 5, /dev/ttyUSB0");
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
}

TEST_F(UnitTagDlgTest, WithoutALinkNamesNothing) {
    // With an empty line there is no unit to name: the message comes in place of the window, so no
    // script is set.
    EXPECT_EQ(CUnitTagDlg({"адрес 0", "", ""}, tags).Run(), ui::kIdCancel);
    EXPECT_THAT(backend.Opened(), IsEmpty());
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(CUnitTagDlg::kNoUnit));
}

TEST_F(UnitTagDlgTest, ANameThatCouldNotBeKeptIsSaidAndTheWindowStays) {
    // "file" is a plain file, so a path that goes through it as a folder cannot be written.
    std::ofstream(folder / "file") << "x";
    backend.OnOpen(id::kTemplate,
                   {script::Type(id::kTag, "Насосная"), script::Click(id::kOk), script::Click(ui::kIdCancel)});
    // The store is a temporary that lives to the end of this expression, so it outlasts Run(). The
    // result is Cancel because OK left the window open.
    EXPECT_EQ(CUnitTagDlg(where, journal::UnitTags(folder / "file" / "units.csv")).Run(), ui::kIdCancel);
    ASSERT_EQ(backend.MessageTexts().size(), 1u);
    EXPECT_EQ(backend.MessageTexts()[0].rfind(CUnitTagDlg::kNotSaved, 0), 0u);
}

}  // namespace
}  // namespace kalvio::test
