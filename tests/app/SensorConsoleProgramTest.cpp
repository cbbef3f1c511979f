// The sensor console and its thresholds dialog on a direct serial line to a unit that a
// kalvio-sim program serves: under Wine through the COM port the harness linked to it.
#include <gmock/gmock.h>

#include <algorithm>

#include "UnitProgramFixture.h"
#include "app/Consoles.h"
#include "link/UnitModes.h"
#include "resources/ids/PasswordIds.h"
#include "resources/ids/SensorConsoleIds.h"
#include "resources/ids/ThresholdsIds.h"
#include "sensor/Dekta.h"

namespace kalvio::test {
namespace {

namespace console_ids = kalvio::ids::sensor_console;
namespace threshold_ids = kalvio::ids::thresholds;

// A field's text as the unit's registers fill it: digits only.
bool IsNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A write of the unit's command register.
SentWrite Command(std::uint16_t value) { return {34, {value}}; }

class SensorConsoleOnUnitProgram : public ConsoleOnUnitProgram {
protected:
    SensorConsoleOnUnitProgram() : ConsoleOnUnitProgram("KALVIO_SIM_SERIAL", UnitProgram::Line::Serial, kSensorUnit) {}
    void Run() { sensor::CDektaDlg(link::kDirectMode, app::SensorConsoleDialogs()).RunModal(); }
};

TEST_F(SensorConsoleOnUnitProgram, ShowsThePolledValuesAndSendsNothingButPolls) {
    std::string threshold1, threshold2;
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForText(console_ids::kConcentrationField, "19.51"),
                    script::Do([&](ui::Dialog& d) {
                        threshold1 = d.Text(console_ids::kThreshold1Field);
                        threshold2 = d.Text(console_ids::kThreshold2Field);
                    }),
                    script::Menu(console_ids::kStop), script::Menu(console_ids::kExit)});
    Run();
    EXPECT_THAT(threshold1, ::testing::Truly(IsNumber));
    EXPECT_THAT(threshold2, ::testing::Truly(IsNumber));
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    EXPECT_THAT(Writes(), IsEmpty());
}

// In adjustment mode the thresholds typed are written in one block and stored, and the
// console's next poll reads them back from the unit.
TEST_F(SensorConsoleOnUnitProgram, ThresholdsTypedAreWrittenStoredAndPolledBack) {
    backend.OnOpen(kalvio::ids::password::kTemplate, {script::Type(kalvio::ids::password::kPasswordField, "572"),
                                                      script::Click(kalvio::ids::password::kOkButton)});
    std::size_t before = 0;
    backend.OnOpen(threshold_ids::kTemplate,
                   {script::Do([&](ui::Dialog&) { before = Writes().size(); }),
                    script::Type(threshold_ids::kThreshold1Field, "21"),
                    script::Type(threshold_ids::kThreshold2Field, "33"), script::Click(threshold_ids::kApply)});
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForText(console_ids::kConcentrationField, "19.51"),
                    script::Menu(console_ids::kPassword), script::Menu(console_ids::kThresholds),
                    WaitForText(console_ids::kThreshold1Field, "21"), WaitForText(console_ids::kThreshold2Field, "33"),
                    script::Menu(console_ids::kStop), script::Menu(console_ids::kExit)});
    Run();
    EXPECT_EQ(backend.Opened(),
              (std::vector<int>{console_ids::kTemplate, kalvio::ids::password::kTemplate, threshold_ids::kTemplate}));
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    // The dialog's writes; on a direct line each is preceded by the copy of register 25 into 32.
    const auto all = Writes();
    ASSERT_LE(before, all.size());
    std::vector<SentWrite> dialogs;
    for (auto w = all.begin() + static_cast<std::ptrdiff_t>(before); w != all.end(); ++w)
        if (w->first != 32) dialogs.push_back(*w);
    EXPECT_EQ(dialogs,
              (std::vector<SentWrite>{Command(1), Command(1), {0, {21, 33}}, Command(3), Command(0), Command(0)}));
}

}  // namespace
}  // namespace kalvio::test
