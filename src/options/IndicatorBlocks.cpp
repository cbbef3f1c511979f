/*
 * Sends the words and then the commands through the link, returning before the first command when
 * the write was not confirmed.
 */
#include "options/IndicatorBlocks.h"

#include "model/IndicatorMap.h"

namespace kalvio::options {

bool WriteBufferAndApply(link::CConnect& link, const std::uint16_t* words, int count,
                         std::initializer_list<std::uint16_t> commands) {
    if (!link.WriteRegisters(model::indicator::kWriteBuffer, count, words)) return false;
    return link.SendCommands(commands, link::CConnect::CommandRegister::Indicator) != 0;
}

}  // namespace kalvio::options
