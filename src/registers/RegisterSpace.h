#pragma once
#include "link/Connect1.h"
#include "link/Frame.h"
#include "link/UnitModes.h"
#include "model/IndicatorMap.h"
#include "model/SensorMap.h"

namespace kalvio::registers {

// What the browser may reach of the unit a console talks to. Browser number N is holding
// register N-1; the last register bounds the browser numbers.
struct RegisterSpace {
    int lastRegister;
    int mostPerRead;
    const char* namesFile;
};

inline RegisterSpace SpaceOf(int consoleMode) {
    if (consoleMode == link::kIndicatorMode)
        return {model::indicator::kRegisterCount, link::kMaxReadCount, "RegValueBI.txt"};
    return {model::sensor::kRegisterCount, model::sensor::kRegisterCount, "RegValue.txt"};
}

// The holding register of browser number `number`: behind an indicator unit the routed
// unit's registers lie at the register base.
inline int HoldingRegister(int number, int consoleMode) {
    return number - 1 + (consoleMode == link::kRoutedMode ? link::RegisterBase.load() : 0);
}

}  // namespace kalvio::registers
