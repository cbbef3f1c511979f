#pragma once
#include <array>

#include "model/SensorMap.h"

namespace kalvio::model {

// Each state bit's text as the sensor console's state line shows it, in bit order; the
// blanks are part of the texts there.
inline constexpr std::array<const char*, sensor::kStateBitCount> kStateBitTexts = {
    " Режим наладки",      "Не заданы пороги срабатывания сигнализации", "АЦП не калиброван",
    "ЦАП не калиброван  ", "Чувствительный элемент неисправен  ",        "Концентрация превышает 50% НКПР  ",
};

}  // namespace kalvio::model
