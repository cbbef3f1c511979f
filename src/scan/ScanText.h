#pragma once
#include <string>

#include "scan/LineScan.h"

// How a scan's findings read: for a person (the dialog, the terminal) and as fixed
// words for scripts.
namespace kalvio::scan::scan_text {

// "сенсорный блок", "блок индикации", "другое устройство Modbus".
const char* KindName(UnitKind kind);
// A doubtful answer tells no kind.
const char* Kind(const Found& found);
std::string Answer(const Found& found);

const char* KindWord(UnitKind kind);
const char* AnswerWord(Found::Answer answer);

// "5\t9600\tsensor\tsound\t<the person's words>", one line of kalvio-scan's output.
std::string Line(const Found& found);

}  // namespace kalvio::scan::scan_text
