/*
 * Puts a scan's findings into words, in Russian for a person and as fixed English words for
 * scripts. Line joins both with tabs, the fixed words ahead of the readable ones, so a script can
 * split off the columns it needs.
 */
#include "scan/ScanText.h"
#include "language/Language.h"

namespace kalvio::scan::scan_text {

const char* KindName(UnitKind kind) {
    switch (kind) {
        case UnitKind::Sensor: return "сенсорный блок";
        case UnitKind::Indicator: return "блок индикации";
        default: return "другое устройство Modbus";
    }
}

// Doubtful findings are reported with UnitKind::Other, so without this test they would read as
// another Modbus device.
const char* Kind(const Found& found) { return found.Doubtful() ? "не определено" : KindName(found.kind); }

std::string Answer(const Found& found) {
    switch (found.answer) {
        case Found::Answer::Sound: return "отвечает";
        case Found::Answer::Late: return "отвечает с задержкой";
        case Found::Answer::CrcErrors: return "сомнительно: ошибки CRC";
        case Found::Answer::OtherAddress:
            return language::Tr("сомнительно: ответ пришёл на запрос к адресу ") + std::to_string(found.askedAddress);
    }
    return {};
}

const char* KindWord(UnitKind kind) {
    switch (kind) {
        case UnitKind::Sensor: return "sensor";
        case UnitKind::Indicator: return "indicator";
        default: return "other";
    }
}

const char* AnswerWord(Found::Answer answer) {
    switch (answer) {
        case Found::Answer::Sound: return "sound";
        case Found::Answer::Late: return "late";
        case Found::Answer::CrcErrors: return "crc-errors";
        case Found::Answer::OtherAddress: return "other-address";
    }
    return "";
}

// A doubtful finding has "other" in the third column, while its readable text says the kind is
// undetermined.
std::string Line(const Found& found) {
    return std::to_string(found.address) + "\t" + std::to_string(found.baud) + "\t" + KindWord(found.kind) + "\t" +
           AnswerWord(found.answer) + "\t" + Kind(found) + ", " + Answer(found);
}

}  // namespace kalvio::scan::scan_text
