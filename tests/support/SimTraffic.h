#pragma once
#include <vector>

#include "LinkFixture.h"
#include "sim/Simulator.h"

namespace kalvio::test {

// Every request the simulator received, as (function, first register, count, values).
inline std::vector<Seen> Received(sim::Simulator& simulator, bool tcp = false) {
    const std::size_t pdu = tcp ? 7 : 1;  // past the TCP header, or the unit address
    std::vector<Seen> out;
    for (const auto& e : simulator.Log().Entries()) {
        if (e.direction != sim::Direction::Received || e.bytes.size() < pdu + 5) continue;
        const auto word = [&](std::size_t at) { return static_cast<std::uint16_t>(e.bytes[at] << 8 | e.bytes[at + 1]); };
        Seen s{e.bytes[pdu], word(pdu + 1), word(pdu + 3), {}};
        if (s.function == 16)
            for (int i = 0; i < s.count && pdu + 6 + 2 * i + 1 < e.bytes.size(); ++i)
                s.values.push_back(word(pdu + 6 + 2 * static_cast<std::size_t>(i)));
        out.push_back(s);
    }
    return out;
}

}  // namespace kalvio::test
