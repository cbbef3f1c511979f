// Writing a settings file into simulated units: a restore stops at the block the unit
// refuses and records each block sent; an indicator unit's settings cloned into a second
// one through the commands and the difference window.
#include <fstream>

#include "ConsoleFixture.h"
#include "RecordingRecorder.h"
#include "SimTraffic.h"
#include "TempFolder.h"
#include "link/LinkMessages.h"
#include "model/IndicatorMap.h"
#include "resources/ids/UnitSettingsIds.h"
#include "settingsview/SettingsFileCommands.h"
#include "settingsview/UnitSettingsDlg.h"
#include "unitsettings/SettingsFile.h"
#include "unitsettings/UnitReading.h"

namespace kalvio::test {
namespace {

using namespace unitsettings;
using settingsview::CUnitSettingsDlg;
using sim::Simulator;
using ::testing::ElementsAre;
namespace script = ui::script;
namespace ind = model::indicator;

// The unit's settings with some of them as the file would have them.
UnitSettings With(UnitSettings settings, const std::vector<Field>& changed) {
    // Only values under keys already present are replaced, so the number and order of the fields
    // stay as read. A changed key that the settings lack is dropped without a word, so this cannot
    // add a mask or gateway.
    for (const Field& c : changed)
        for (Field& f : settings.fields)
            if (f.key == c.key) f.value = c.value;
    return settings;
}

// Looks for a write-multiple-registers request (function 16) whose first register is exactly the
// one given. A longer write that starts lower and runs over that register is not found.
bool Wrote(const std::vector<Seen>& traffic, int first) {
    for (const Seen& s : traffic)
        if (s.function == 16 && s.first == first) return true;
    return false;
}

// The values must equal the single command word, so a write that starts at the command register
// but carries more words does not count.
bool Commanded(const std::vector<Seen>& traffic, std::uint16_t command) {
    for (const Seen& s : traffic)
        if (s.function == 16 && s.first == ind::kCommand && s.values == std::vector<std::uint16_t>{command})
            return true;
    return false;
}

// The tests use the link and the unit of the SimulatedUnit base by their bare names. A test that
// needs a second unit makes its own SimulatedUnit object beside it.
class RestoreOnSimulator : public ConsoleTest, protected SimulatedUnit {};

TEST_F(RestoreOnSimulator, AnIndicatorUnitThatRefusesABlockGetsNothingAfterIt) {
    Serve(Simulator::Indicator({5, 7, 9}));
    const auto found = ReadUnitSettings(*link, UnitKind::Indicator);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Value("ids"), "5, 7, 9, 25");
    // The IDs, the lower line's speed and the IP address belong to three different blocks. A
    // refusal of the middle one therefore leaves a block before it to be taken and a block after
    // it that must not be sent.
    const UnitSettings file =
        With(*found, {{"ids", "5, 9, 25"}, {"line_baud", "19200"}, {"ip", "10.0.0.7"}, {"pc_baud", "19200"}});
    // The fault is set after the settings are read, and its reply is asserted: a command the
    // simulator did not accept would leave the unit taking every block.
    ASSERT_EQ(unit->Control("fault exception 4 on 21 11"),
              "ok exception 4 on 21 11");  // the lower line's apply command
    // Drops the requests of the first read, so the traffic examined below is the restore's own.
    unit->Log().Clear();
    RecordingRecorder recorder;
    // Compare finds the differing fields and BlocksOf reduces them to the blocks to send. The
    // settings found give the journal's values before, the file those after.
    const RestoreResult result = Restore(*link, *found, file, BlocksOf(Compare(*found, file)), &recorder);

    EXPECT_EQ(result.taken, std::vector<Block>{Block::Configuration});
    EXPECT_EQ(result.refused, Block::LowerLine);
    const auto traffic = Traffic();
    EXPECT_TRUE(Commanded(traffic, ind::kCommandConfigEnd));
    EXPECT_FALSE(Commanded(traffic, ind::kCommandApplyPcSide));
    EXPECT_EQ(unit->Register(ind::kWordIp), 192);  // the Ethernet block was never sent
    const auto entries = recorder.Entries();
    // The refused block is recorded as well as the taken one, while blocks that were never sent
    // leave no entry.
    ASSERT_EQ(entries.size(), 2u);
    ExpectRecorded(entries[0], {kProcedure, {{"ID БС", "5, 7, 9, 25"}}, {{"ID БС", "5, 9, 25"}}},
                   journal::Outcome::Confirmed);
    // An entry shows the whole block, not just what differs: the period stands at 300 on both
    // sides though only the speed goes from 9600 to 19200.
    ExpectRecorded(entries[1],
                   {kProcedure,
                    {{"Скорость обмена БИ с БС", "9600"}, {"Период опроса БС, мс", "300"}},
                    {{"Скорость обмена БИ с БС", "19200"}, {"Период опроса БС, мс", "300"}}},
                   journal::Outcome::Refused, link_text::Refusal(4));
}

// The thresholds come first: a unit that refuses them is never moved to another address.
TEST_F(RestoreOnSimulator, ASensorUnitThatRefusesItsThresholdsKeepsItsAddress) {
    Serve(Simulator::Sensor(1), false, link::kDirectMode);
    const auto found = ReadUnitSettings(*link, UnitKind::Sensor);
    ASSERT_TRUE(found);
    // Two blocks differ, the thresholds and the address, where 1 would become 9.
    const UnitSettings file = With(*found, {{"threshold1", "15"}, {"threshold2", "35"}, {"address", "9"}});
    ASSERT_EQ(unit->Control("fault exception 4 on 0 write"), "ok exception 4 on 0 write");
    unit->Log().Clear();
    RecordingRecorder recorder;
    const RestoreResult result = Restore(*link, *found, file, BlocksOf(Compare(*found, file)), &recorder);

    EXPECT_TRUE(result.taken.empty());
    EXPECT_EQ(result.refused, Block::Thresholds);
    // The log and the register are both checked, because Wrote sees only writes that start at the
    // address register.
    EXPECT_FALSE(Wrote(Traffic(), model::sensor::kAddress));
    EXPECT_EQ(unit->Register(model::sensor::kAddress), 1);
    const auto entries = recorder.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].outcome, journal::Outcome::Refused);
    // The values before are taken from what was read, so the test does not depend on the
    // thresholds the simulator starts with.
    EXPECT_EQ(entries[0].change.before, (std::vector<journal::Value>{{"Порог 1", found->Value("threshold1")},
                                                                     {"Порог 2", found->Value("threshold2")}}));
    EXPECT_EQ(entries[0].change.after, (std::vector<journal::Value>{{"Порог 1", "15"}, {"Порог 2", "35"}}));
}

// A replacement indicator unit takes the first one's configuration, lower line and Ethernet
// block from the file saved of it, shown first and written once the engineer confirmed.
TEST_F(RestoreOnSimulator, AnIndicatorUnitsSettingsAreClonedIntoASecondOne) {
    TempFolder folder;
    const auto file = folder / "bi.kalvio.txt";
    Serve(Simulator::Indicator({5, 7, 9}));
    // Raw register words: speed code 4 stands for 19200, a period of 50 for 500 ms, and the IP
    // address takes four words, one octet each. They are set before the save so that the file
    // differs from the replacement in all three blocks.
    for (const auto& [reg, value] : std::vector<std::pair<int, std::uint16_t>>{{ind::kWordLineBaud, 4},
                                                                               {ind::kWordScanPeriod, 50},
                                                                               {ind::kWordIp, 10},
                                                                               {ind::kWordIp + 1, 0},
                                                                               {ind::kWordIp + 2, 0},
                                                                               {ind::kWordIp + 3, 7},
                                                                               {ind::kWordTcpPort, 1502}})
        ASSERT_TRUE(unit->SetRegister(reg, value));
    // The answer to the file chooser is queued before the call that asks for it; the restore below
    // needs its own.
    backend.ChooseNext(file);
    settingsview::SaveUnitSettings({link.get(), UnitKind::Indicator, "адрес 1", false, nullptr});
    // Read after the registers were changed, this is what the replacement must equal in the end.
    const auto original = ReadUnitSettings(*link, UnitKind::Indicator);
    ASSERT_TRUE(original);
    link->Close();

    SimulatedUnit replacement;
    replacement.Serve(Simulator::Indicator({3}));
    RecordingRecorder recorder;
    int rows = 0;
    backend.ChooseNext(file);
    // The script is registered before the restore opens the window, and its steps run in order:
    // the list is examined before the write button is clicked. Column 1 holds the unit's value,
    // column 2 the file's.
    backend.OnOpen(ids::unit_settings::kTemplate, {script::Do([&](ui::Dialog& d) {
                                                       rows = d.RowCount(ids::unit_settings::kList);
                                                       EXPECT_EQ(d.Cell(ids::unit_settings::kList, 0, 1), "3, 25");
                                                       EXPECT_EQ(d.Cell(ids::unit_settings::kList, 0, 2),
                                                                 "5, 7, 9, 25");
                                                   }),
                                                   script::Click(ids::unit_settings::kWrite)});
    const RestoreResult result =
        settingsview::RestoreUnitSettings({replacement.link.get(), UnitKind::Indicator, "адрес 1", false, &recorder});

    // Seven registers were set, but the four IP words make one row: IDs, speed, period, address
    // and port give 5.
    EXPECT_EQ(rows, 5);  // the IDs, the lower line's speed and period, the IP address and the port
    EXPECT_EQ(result.taken, (std::vector<Block>{Block::Configuration, Block::LowerLine, Block::Ethernet}));
    // Compares every field read from the two units, not only the five that were listed.
    EXPECT_EQ(ReadUnitSettings(*replacement.link, UnitKind::Indicator), original);
    EXPECT_EQ(recorder.Entries().size(), 3u);
    for (const auto& entry : recorder.Entries()) EXPECT_EQ(entry.outcome, journal::Outcome::Confirmed);
    // The order matters and no further message may appear: the notice of the save, the question
    // naming the three blocks, then the notice of the write.
    EXPECT_THAT(backend.MessageTexts(), ElementsAre(settingsview::kSaved,
                                                    std::string(CUnitSettingsDlg::kConfirm) +
                                                        "конфигурация БИ, опции сети нижнего уровня, IP адрес и порт?",
                                                    CUnitSettingsDlg::kWritten));
}

TEST_F(RestoreOnSimulator, AFileOfTheOtherKindIsRefusedBeforeTheUnitIsAsked) {
    TempFolder folder;
    const auto file = folder / "bs.kalvio.txt";
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before the restore reads it. The file is complete and valid for a sensor, which leaves its
    // kind as the only ground for refusal.
    std::ofstream(file)
        << "format = 1\nunit = sensor\nthreshold1 = 20\nthreshold2 = 40\naddress = 7\nbaud = 9600\nend\n";
    Serve(Simulator::Indicator({5}));
    // With the log emptied here, a single request made by the restore would show in the traffic
    // check below.
    unit->Log().Clear();
    backend.ChooseNext(file);
    const RestoreResult result =
        settingsview::RestoreUnitSettings({link.get(), UnitKind::Indicator, "адрес 1", false, nullptr});
    EXPECT_TRUE(result.taken.empty());
    EXPECT_TRUE(Traffic().empty());
    EXPECT_THAT(backend.MessageTexts(),
                ElementsAre("Файл содержит настройки другого типа прибора: в файле блок сигнализации, подключён "
                            "блок индикации"));
}

}  // namespace
}  // namespace kalvio::test
