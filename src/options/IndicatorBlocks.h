#pragma once
#include <cstdint>
#include <initializer_list>

#include "link/Connect1.h"

namespace kalvio::options {

// Writes `count` words into the indicator unit's write buffer, then each command value
// to its command register, every step only after the one before it was confirmed: a
// command after a failed write would apply whatever the buffer held before. True only
// when the unit took every step.
bool WriteBufferAndApply(link::CConnect& link, const std::uint16_t* words, int count,
                         std::initializer_list<std::uint16_t> commands);

}  // namespace kalvio::options
