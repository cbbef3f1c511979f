// The names files shipped with the tool against the register maps: line N names browser
// register N (holding register N-1) as the map lays that register out, a register the
// map leaves unused has an empty line (the indicator unit) or "Резерв" (the sensor unit),
// and every register the browser can show has its line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NamedCase.h"
#include "model/IndicatorMap.h"
#include "model/SensorMap.h"
#include "platform/Cp1251.h"
#include "registers/RegisterNames.h"

namespace kalvio::test {
namespace {

namespace sensor = model::sensor;
namespace ind = model::indicator;
using std::to_string;

// The raw lines of a shipped file, CR LF ended, read as Windows-1251.
std::vector<std::string> ShippedLines(const std::string& file, bool& endsInALineBreak) {
    // Binary mode keeps the CR LF pairs as stored; a text-mode stream on Windows would fold each
    // into a bare LF and the search below would find nothing. A file that can't be opened reads as
    // no bytes, so the result is no lines and a false flag, which the test reports.
    std::ifstream in(std::filesystem::path(KALVIO_DATA_DIR) / file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The size test comes first because size() - 2 is unsigned and would wrap on a file shorter
    // than two bytes.
    endsInALineBreak = bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0;
    std::vector<std::string> lines;
    // Only text closed by CR LF becomes a line, and two breaks in a row give an empty one, which
    // keeps the numbering right where a register is unused. "A", CR LF, CR LF, "B" yields "A" and
    // "": the breaks are found at 1 and 3, then start is 5 and the unclosed "B" is left out.
    for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(platform::Cp1251ToUtf8(bytes.substr(start, end - start)));
    return lines;
}

// "Порог 1" → "порог 1": a sensor unit's name inside an indicator unit's line.
std::string LowerFirst(std::string name) {
    // Expects a name that is not empty. That holds for the caller here, since SensorNames fills
    // each slot before any of them is replaced. Both bytes are copied first, so the second test
    // below looks at the original letter and not at an edited one.
    const auto b0 = static_cast<unsigned char>(name[0]), b1 = static_cast<unsigned char>(name[1]);
    // These capitals and their small letters share the lead byte D0, so moving the second byte is
    // enough: "П" is D0 9F and "п" is D0 BF.
    if (b0 == 0xD0 && b1 >= 0x90 && b1 <= 0x9F) name[1] = static_cast<char>(b1 + 0x20);  // А..П
    // Here the small letter lies under the next lead byte, so both bytes change: "Р" is D0 A0 and
    // "р" is D1 80. Adding 0x20 alone would give D0 C0, which is not valid UTF-8.
    if (b0 == 0xD0 && b1 >= 0xA0 && b1 <= 0xAF)
        name.replace(0, 2, std::string{'\xD1', static_cast<char>(b1 - 0x20)});  // Р..Я
    return name;
}

// Joins index and rate pairs in table order, the index being what the baud register holds. Rates
// of 9600 and 19200 would give "0 - 9600, 1 - 19200".
template <std::size_t N>
std::string BaudChoices(const std::array<int, N>& rates) {
    std::string out;
    for (std::size_t i = 0; i < N; ++i) out += (i ? ", " : "") + to_string(i) + " - " + to_string(rates[i]);
    return out;
}

std::vector<std::string> SensorNames() {
    std::vector<std::string> names(sensor::kRegisterCount, "Резерв");
    names[sensor::kThreshold1] = "Порог 1, % НКПР";
    names[sensor::kThreshold2] = "Порог 2, % НКПР";
    names[sensor::kAddress] = "Адрес блока";
    names[sensor::kBaudIndex] = "Скорость обмена (" + BaudChoices(sensor::kBaudRates) + ")";
    names[sensor::kCalibrationPoints] = "Число точек калибровки";
    // Points count from 1, both in the text and in the map's functions, so the loop runs up to and
    // including the maximum.
    for (int k = 1; k <= sensor::kMaxCalibrationPoints; ++k) {
        const std::string point = "Точка калибровки " + to_string(k) + ": ";
        names[sensor::CalibrationConcentration(k)] = point + "концентрация, % НКПР";
        names[sensor::CalibrationCode1(k)] = point + "код АЦП, канал 1";
        names[sensor::CalibrationCode2(k)] = point + "код АЦП, канал 2";
    }
    names[sensor::kCalibrationYear] = "Дата калибровки: год";
    names[sensor::kCalibrationMonth] = "Дата калибровки: месяц";
    names[sensor::kCalibrationDay] = "Дата калибровки: день";
    names[sensor::kDac4mA] = "Код ЦАП 4 мА";
    names[sensor::kDac20mA] = "Код ЦАП 20 мА";
    names[sensor::kPrepareSource] = "Слово подготовки записи (источник)";
    names[sensor::kAdcCode1] = "Код АЦП, канал 1";
    names[sensor::kAdcCode2] = "Код АЦП, канал 2";
    names[sensor::kDacCode] = "Код ЦАП";
    names[sensor::kConcentration] = "Концентрация, сотые доли % НКПР";
    names[sensor::kStateWord] = "Слово состояния";
    names[sensor::kPrepareTarget] = "Слово подготовки записи (приёмник)";
    names[sensor::kDacTestOutput] = "Тест ЦАП, % шкалы";
    names[sensor::kCommand] = "Регистр команд";
    names[sensor::kTestCurrent] = "Тестовый ток, мА";
    return names;
}

// Slots that nothing below assigns stay empty strings, the expected line of an unused register. A
// later assignment to the same index would silently replace an earlier one, so the blocks must not
// share registers.
std::vector<std::string> IndicatorNames() {
    std::vector<std::string> names(ind::kRegisterCount);
    const std::string block = "Конфигурация: ";
    // Gives the index range and the first and last rate instead of the full list: a table of eight
    // rates would start " (0..7 = ".
    const std::string speeds = " (0.." + to_string(ind::kBaudRates.size() - 1) + " = " +
                               to_string(ind::kBaudRates.front()) + ".." + to_string(ind::kBaudRates.back()) + ")";
    names[ind::kConfigFirst + ind::kWordAddress] = block + "Адрес БИ на линии ПК";
    names[ind::kConfigFirst + ind::kWordPcBaud] = block + "Скорость обмена с ПК" + speeds;
    names[ind::kConfigFirst + ind::kWordLineBaud] = block + "Скорость обмена с БС" + speeds;
    names[ind::kConfigFirst + ind::kWordScanPeriod] = block + "Период опроса БС, десятки мс";
    names[ind::kConfigFirst + ind::kWordEntryCount] = block + "Количество конфигураций";
    // The four address bytes take consecutive words; the offset counts from 0 and the printed byte
    // number from 1.
    for (int b = 0; b < 4; ++b)
        names[ind::kConfigFirst + ind::kWordIp + b] = block + "IP адрес, байт " + to_string(b + 1);
    names[ind::kConfigFirst + ind::kWordTcpPort] = block + "Порт TCP";
    names[ind::kCommand] = "Регистр команд";
    for (int w = 0; w < ind::kWriteBufferWords; ++w)
        names[ind::kWriteBuffer + w] = "Буфер записи, слово " + to_string(w);
    names[ind::kRouteReadSerial] = "Чтение маршрута (COM)";
    names[ind::kRouteReadTcp] = "Чтение маршрута (TCP)";
    // The order is that of the words in a record, since the index is added to the record's first
    // register. If kRecordWords grows, a text must be added here: the extra slot would be a null
    // pointer, which can't be appended to a string.
    const char* record[ind::kRecordWords] = {"найденный адрес", "порог 1",         "порог 2",  "резерв",
                                             "концентрация",    "слово состояния", "нет связи"};
    for (int e = 0; e < ind::kMaxEntries; ++e) {
        const std::string entry = "Конфигурация " + to_string(e + 1) + ": ";
        names[ind::EntryRegister(e)] = entry + "ID блока БС";
        // Starts at 1 because word 0 of the entry is the block ID named just above.
        for (int w = 1; w < ind::kEntryStride; ++w) names[ind::EntryRegister(e) + w] = entry + "слово " + to_string(w);
        for (int w = 0; w < ind::kRecordWords; ++w)
            names[ind::RecordRegister(e) + w] = "БС " + to_string(e + 1) + ": " + record[w];
    }
    // The route windows show a sensor unit's registers in the same order, so offset r in a window
    // takes the name of sensor register r. "Порог 1, % НКПР" becomes "Маршрут (COM): БС, порог 1,
    // % НКПР". The window must not be longer than the sensor map, or the lookup would run past the
    // vector.
    const auto sensorNames = SensorNames();
    for (int r = 0; r < ind::kRouteWindowSize; ++r) {
        names[ind::kRouteWindowSerial + r] = "Маршрут (COM): БС, " + LowerFirst(sensorNames[r]);
        names[ind::kRouteWindowTcp + r] = "Маршрут (TCP): БС, " + LowerFirst(sensorNames[r]);
    }
    return names;
}

struct ShippedCase : NamedCase {
    const char* file;
    // A function instead of a ready vector, so the names are built when the test runs and not
    // while the suite is being registered.
    std::vector<std::string> (*names)();
};

class ShippedNames : public ::testing::TestWithParam<ShippedCase> {};

// Checks a file twice: the raw lines first, which pins its encoding and line breaks, then the
// result of LoadRegisterNames for the same number of registers, which has to equal the same
// expected list.
TEST_P(ShippedNames, NameEachRegisterOfTheMapOnItsOwnLine) {
    const auto expected = GetParam().names();
    bool endsInALineBreak = false;
    const auto lines = ShippedLines(GetParam().file, endsInALineBreak);
    EXPECT_TRUE(endsInALineBreak);
    // A wrong count does not stop the test. The loop below runs over the shorter of the two lists,
    // so a missing or extra line still shows where the texts begin to differ.
    EXPECT_EQ(lines.size(), expected.size()) << "a line for every register the browser can show";
    for (std::size_t n = 0; n < std::min(lines.size(), expected.size()); ++n)
        EXPECT_EQ(lines[n], expected[n]) << "line " << n + 1 << ", holding register " << n;
    // And as the browser reads them.
    EXPECT_EQ(registers::LoadRegisterNames({KALVIO_DATA_DIR}, GetParam().file, 1, static_cast<int>(expected.size())),
              expected);
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedNames,
                         ::testing::Values(ShippedCase{{"Sensor"}, "RegValue.txt", SensorNames},
                                           ShippedCase{{"Indicator"}, "RegValueBI.txt", IndicatorNames}),
                         kCaseName);

}  // namespace
}  // namespace kalvio::test
