// The service record says where a change went as the console's link reached the unit,
// whatever the settings file says by the time of the change: the indicator console may
// have stored a TCP connection, or another window saved other settings meanwhile.
#include <gtest/gtest.h>

#include "ConsoleFixture.h"
#include "Forked.h"
#include "LinkSettings.h"
#include "NamedCase.h"
#include "app/Consoles.h"
#include "journal/Journal.h"
#include "platform/RegistryKey.h"
#include "resources/ids/SensorConsoleIds.h"
#include "sensor/Dekta.h"
#include "sim/Simulator.h"

namespace kalvio::test {
namespace {

namespace script = ui::script;
namespace console_ids = kalvio::ids::sensor_console;

struct PlaceCase : NamedCase {
    const char* storedType;  // the connection type stored when the console connects
    bool otherProcessSaves;  // another process stores a TCP connection to another unit meanwhile
};

class PlaceOfChange : public ConsoleTest, public ::testing::WithParamInterface<PlaceCase> {};

// Another program's save: a process of its own writes the shared settings file.
int SaveOtherSettingsInAnotherProcess() {
    return ExitCode(Fork([] {
        const platform::RegistryKey key(link::kSettingsKeyName);
        const auto written = key.Write({{"PortName", "COM7"},
                                        {"BaudRate", "19200"},
                                        {"NumberDevice", "3"},
                                        {"TypeConnect", "2"},
                                        {"AddressIP", "127.0.0.1"},
                                        {"PortEthernet", "4567"}});
        return written ? 0 : 1;
    }));
}

TEST_P(PlaceOfChange, TheSensorConsolesChangeNamesThePortAndSpeedItsLinkOpened) {
    const PlaceCase& c = GetParam();
    const auto unit = sim::Simulator::Sensor(1);
    std::string error;
    const std::string path = unit->StartPty({}, 0, &error);
    ASSERT_FALSE(path.empty()) << error;
    ASSERT_EQ(unit->Control("concentration 2.5"), "ok");
    WriteLinkSettings(c.storedType, path, 9600, 1, 3456);
    const journal::Journal record;
    const std::size_t before = record.Read().size();

    int saved = -1;
    backend.OnOpen(
        console_ids::kTemplate,
        {script::Menu(console_ids::kStart),
         script::WaitUntil([](ui::Dialog& d) { return d.Text(console_ids::kConcentrationField) == "2.5"; }),
         script::Do([&](ui::Dialog&) { saved = c.otherProcessSaves ? SaveOtherSettingsInAnotherProcess() : 0; }),
         script::Click(console_ids::kZeroButton), script::Menu(console_ids::kExit)});
    sensor::CDektaDlg(link::kDirectMode, app::SensorConsoleDialogs()).RunModal();

    EXPECT_EQ(saved, 0);
    const auto entries = record.Read();
    ASSERT_EQ(entries.size(), before + 1) << ::testing::PrintToString(backend.MessageTexts());
    EXPECT_EQ(entries.back().unit, "адрес 1");
    EXPECT_EQ(entries.back().via, path + ", 9600");
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceOfChange,
                         ::testing::Values(PlaceCase{{"TcpStoredByTheIndicatorConsole"}, "2", false},
                                           PlaceCase{{"AnotherProcessSavesOtherSettings"}, "1", true}),
                         kCaseName);

}  // namespace
}  // namespace kalvio::test
