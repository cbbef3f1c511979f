// A unit's settings file: what is written reads back the same, and a file that is damaged,
// of the other kind of unit or of a newer version is refused with why.
#include <gtest/gtest.h>

#include "NamedCase.h"
#include "model/IndicatorMap.h"
#include "unitsettings/Differences.h"
#include "unitsettings/SettingsFile.h"
#include "unitsettings/UnitReading.h"

namespace kalvio::test {
namespace {

using namespace unitsettings;

// Words not assigned here stay zero through the value initialisation.
model::PollWords SensorWords() {
    model::PollWords w{};
    w[0] = 20, w[1] = 40, w[2] = 7, w[3] = 2;  // thresholds, address 7 at 19200
    // Words 10 to 12 make the second calibration point, which reads as "50 30000 30100".
    w[6] = 2, w[7] = 0, w[8] = 1200, w[9] = 1210, w[10] = 50, w[11] = 30000, w[12] = 30100;
    w[19] = 2026, w[20] = 11, w[21] = 2, w[23] = 6400, w[24] = 32000;
    return w;
}

// The IDs are passed apart from the block of words. In the block, word 3 is the scan period in
// tens of milliseconds (50 is 500 ms), words 5 to 8 are the octets 10, 0, 0, 7, and the last is
// the port.
UnitSettings Indicator() {
    const std::uint16_t block[model::indicator::kBlockWords] = {1, 3, 4, 50, 4, 10, 0, 0, 7, 1502};
    return IndicatorSettings(block, {5, 7, 9, 25});
}

// Both kinds of unit make the round trip. The description and the time given to SettingsText must
// not come back as fields, or the equality would fail.
TEST(SettingsFile, WhatIsSavedReadsBackTheSame) {
    for (const UnitSettings& settings : {SensorSettings(SensorWords()), Indicator()}) {
        const std::string text = SettingsText(settings, "адрес 7, COM1 19200", "2026-12-20 10:00:00");
        const ParsedSettings parsed = ParseSettings(text, settings.kind);
        EXPECT_EQ(parsed.refusal, "");
        EXPECT_EQ(parsed.settings, settings) << text;
    }
    // The round trip compares the settings only with themselves, so a wrong conversion from the
    // raw words would pass it. These literals pin the conversion.
    EXPECT_EQ(Indicator().Value("ip"), "10.0.0.7");
    EXPECT_EQ(Indicator().Value("scan_period_ms"), "500");
    EXPECT_EQ(SensorSettings(SensorWords()).Value("calibration_point_2"), "50 30000 30100");
}

// An engineer's own file: comments, blanks, Windows line ends, any order, the network
// block typed in; what it leaves out is not compared.
TEST(SettingsFile, AHandWrittenFileIsReadInTheKindsOrder) {
    // The speed to the PC is typed first and the IDs after it, yet the parsed fields begin with
    // the IDs and end with that speed. Spaces around the equals sign and at the start of a line do
    // not matter.
    const ParsedSettings parsed = ParseSettings(
        "# typed by hand\r\nformat = 1\r\nunit = indicator\r\n\r\n  pc_baud=9600\r\naddress = 1\r\nids = 5, 25\r\n"
        "line_baud = 9600\r\nscan_period_ms = 300\r\nip = 10.0.0.7\r\ntcp_port = 1502\r\n"
        "mask = 255.255.255.0\r\ngateway = 10.0.0.1\r\nend\r\n",
        UnitKind::Indicator);
    ASSERT_EQ(parsed.refusal, "");
    EXPECT_EQ(parsed.settings.fields.front(), (Field{"ids", "5, 25"}));
    EXPECT_EQ(parsed.settings.fields.back(), (Field{"pc_baud", "9600"}));
    // The IDs, the lower line's speed (19200 against 9600) and the period (500 against 300)
    // differ, while the IP address, the port and the PC speed agree. That makes three differences
    // ahead of the mask, which is why it stands at index 3.
    const auto differences = Compare(Indicator(), parsed.settings);
    EXPECT_EQ(BlocksOf(differences), (std::vector<Block>{Block::Configuration, Block::LowerLine, Block::Network}));
    // The settings made from the unit's words have no mask, so its side shows kNotReadable, and a
    // mask typed in the file counts as a difference.
    EXPECT_EQ(differences[3], (Difference{"Маска подсети", kNotReadable, "255.255.255.0", Block::Network}));
}

// The name sits in the base, so each row of the table opens with an inner brace for it.
struct RefusedCase : NamedCase {
    std::string text;
    // The kind of the connected unit, which the file's own "unit" line must match.
    UnitKind kind;
    // The whole message, compared exactly. A fault found in one line ends with that line's number;
    // one that concerns the file as a whole, such as crossed thresholds or a missing value, names
    // no line.
    std::string why;
};

class RefusedFiles : public ::testing::TestWithParam<RefusedCase> {};

// A refusal must also leave no fields behind, so a caller cannot go on with a half-read file.
TEST_P(RefusedFiles, AreRefusedWithWhy) {
    const RefusedCase c = GetParam();
    const ParsedSettings parsed = ParseSettings(c.text, c.kind);
    EXPECT_EQ(parsed.refusal, c.why);
    EXPECT_TRUE(parsed.settings.fields.empty());
}

const std::string kSensorHead = "format = 1\nunit = sensor\n";
// These values are all acceptable, so a case built on them is refused for the one thing it
// changes. The table's threshold 65556 is 65536 + 20: cut to 16 bits it would pass as the valid
// 20, so the range has to be checked before narrowing.
const std::string kSensorBody = "threshold1 = 20\nthreshold2 = 40\naddress = 7\nbaud = 9600\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, RefusedFiles, ::testing::Values(
    RefusedCase{{"CutBeforeItsEnd"}, kSensorHead + kSensorBody, UnitKind::Sensor,
                "Файл настроек повреждён: файл обрывается, нет строки \"end\""},
    RefusedCase{{"CutInsideAList"}, "format = 1\nunit = indicator\nids = 5, 7,", UnitKind::Indicator,
                "Файл настроек повреждён: недопустимое значение, строка 3"},
    RefusedCase{{"Empty"}, "", UnitKind::Sensor, "Файл настроек повреждён: файл обрывается, нет строки \"end\""},
    RefusedCase{{"NotASettingsFile"}, "\x89PNG\r\n\x1a\n", UnitKind::Sensor,
                "Файл настроек повреждён: строка без знака \"=\", строка 1"},
    RefusedCase{{"NoFormatLine"}, "unit = sensor\n" + kSensorBody + "end\n", UnitKind::Sensor,
                "Файл настроек повреждён: нет строки формата, строка 1"},
    RefusedCase{{"UnknownName"}, kSensorHead + kSensorBody + "password = 1234\nend\n", UnitKind::Sensor,
                "Файл настроек повреждён: неизвестное имя, строка 7"},
    RefusedCase{{"NameTwice"}, kSensorHead + kSensorBody + "baud = 4800\nend\n", UnitKind::Sensor,
                "Файл настроек повреждён: имя повторяется, строка 7"},
    RefusedCase{{"SpeedTheUnitHasNot"}, kSensorHead + "threshold1 = 20\nthreshold2 = 40\naddress = 7\nbaud = 2400\nend\n",
                UnitKind::Sensor, "Файл настроек повреждён: недопустимое значение, строка 6"},
    RefusedCase{{"NewUnitAddress"}, kSensorHead + "threshold1 = 20\nthreshold2 = 40\naddress = 25\nbaud = 9600\nend\n",
                UnitKind::Sensor, "Файл настроек повреждён: недопустимое значение, строка 5"},
    RefusedCase{{"ThresholdThatWouldWrap"}, kSensorHead + "threshold1 = 65556\nthreshold2 = 40\naddress = 7\nbaud = 9600\nend\n",
                UnitKind::Sensor, "Файл настроек повреждён: недопустимое значение, строка 3"},
    RefusedCase{{"ThresholdsCrossed"}, kSensorHead + "threshold1 = 50\nthreshold2 = 40\naddress = 7\nbaud = 9600\nend\n",
                UnitKind::Sensor, "Файл настроек повреждён: порог 1 выше порога 2"},
    RefusedCase{{"AValueMissing"}, kSensorHead + "threshold1 = 20\nthreshold2 = 40\nbaud = 9600\nend\n", UnitKind::Sensor,
                "Файл настроек повреждён: нет значения Адрес БС"},
    RefusedCase{{"LinesAfterTheEnd"}, kSensorHead + kSensorBody + "end\nthreshold1 = 10\n", UnitKind::Sensor,
                "Файл настроек повреждён: строки после конца, строка 8"},
    RefusedCase{{"NoNewUnitEntryLast"},
                "format = 1\nunit = indicator\nids = 25, 5\nline_baud = 9600\nscan_period_ms = 300\nip = 10.0.0.7\n"
                "tcp_port = 1502\naddress = 1\npc_baud = 9600\nend\n",
                UnitKind::Indicator, "Файл настроек повреждён: список ID БС должен кончаться ID 25, без повторов"},
    RefusedCase{{"OfTheOtherKind"}, kSensorHead + kSensorBody + "end\n", UnitKind::Indicator,
                "Файл содержит настройки другого типа прибора: в файле блок сигнализации, подключён блок индикации"},
    RefusedCase{{"OfANewerVersion"}, "format = 2\nunit = sensor\nwhatever = it holds\nend\n", UnitKind::Sensor,
                "Файл настроек записан более новой версией программы (формат 2); эта версия читает формат 1"}),
    kCaseName);
// clang-format on

TEST(SettingsFile, AFileFarTooLargeIsNoSettingsFile) {
    // One byte over the limit. A text of nothing but "#" would otherwise be a comment and be
    // refused for its missing "end", so the message shows that the size was the ground.
    EXPECT_EQ(ParseSettings(std::string(kMaxFileBytes + 1, '#'), UnitKind::Sensor).refusal,
              "Файл настроек повреждён: файл слишком велик");
}

}  // namespace
}  // namespace kalvio::test
