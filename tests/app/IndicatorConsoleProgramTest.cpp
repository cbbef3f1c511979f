// The indicator console over loopback TCP to an indicator unit that a kalvio-sim program
// serves, and a sensor console it routes to a unit on the unit's lower line.
#include <gmock/gmock.h>

#include "UnitProgramFixture.h"
#include "app/Consoles.h"
#include "indicator/KalvioDlg.h"
#include "model/IndicatorMap.h"
#include "resources/ids/IndicatorConsoleIds.h"
#include "resources/ids/SensorConsoleIds.h"

namespace kalvio::test {
namespace {

namespace console_ids = kalvio::ids::indicator_console;
namespace sensor_ids = kalvio::ids::sensor_console;
namespace ind = model::indicator;

class IndicatorConsoleOnUnitProgram : public ConsoleOnUnitProgram {
protected:
    IndicatorConsoleOnUnitProgram()
        : ConsoleOnUnitProgram("KALVIO_SIM_INDICATOR_TCP", UnitProgram::Line::Tcp, kIndicatorUnit) {}
    void Run() { indicator::CKalvioDlg(app::IndicatorConsoleDialogs()).RunModal(); }
    // Until a poll cycle has shown the first configured unit's concentration.
    static ui::Step WaitForACycle() { return WaitForText(console_ids::Cell(0).concentration, "13.57"); }
};

TEST_F(IndicatorConsoleOnUnitProgram, PollCycleFillsTheCellsOfTheConfiguredUnits) {
    std::vector<std::string> numbers;
    backend.OnOpen(console_ids::kTemplate,
                   // The cells fill one unit after another: the last configured unit's
                   // number ends the cycle.
                   {script::Menu(console_ids::kStart), WaitForACycle(), WaitForText(console_ids::Cell(2).number, "9"),
                    script::Do([&](ui::Dialog& d) {
                        for (int cell : {0, 1, 2, 3, ind::kNewUnitCell})
                            numbers.push_back(d.Text(console_ids::Cell(cell).number));
                    }),
                    script::Menu(console_ids::kStop), script::Menu(console_ids::kExit)});
    Run();
    EXPECT_EQ(numbers, (std::vector<std::string>{"5", "7", "9", "0", "25"}));
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    EXPECT_THAT(Writes(), IsEmpty());
}

// A double-clicked cell routes the indicator unit to its sensor unit; the sensor console
// polls it through the routing window and releases it on closing.
TEST_F(IndicatorConsoleOnUnitProgram, DoubleClickedCellOpensItsUnitsConsoleThroughTheRoute) {
    std::string caption;
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForACycle(),
                    script::DoubleClickControl(console_ids::Cell(0).frame), script::Menu(console_ids::kExit)});
    backend.OnOpen(sensor_ids::kTemplate,
                   {WaitForText(sensor_ids::kConcentrationField, "13.57"),
                    script::Do([&](ui::Dialog& d) { caption = d.Caption(); }), script::Menu(sensor_ids::kExit)});
    Run();
    EXPECT_EQ(backend.Opened(), (std::vector<int>{console_ids::kTemplate, sensor_ids::kTemplate}));
    EXPECT_EQ(caption, "Настройка БС №5");
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    const SentWrite routeOverTcp{ind::kCommand, {ind::kCommandRouteTcp}};
    EXPECT_EQ(Writes(),
              (std::vector<SentWrite>{{ind::kRouteId, {5}}, routeOverTcp, {ind::kRouteId, {0}}, routeOverTcp}));
}

}  // namespace
}  // namespace kalvio::test
