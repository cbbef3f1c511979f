#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Faults.h"
#include "TrafficLog.h"

namespace kalvio::sim {

// What a transport needs from the simulator: a reply (shaped by faults) to each
// complete request frame, and the traffic log.
class Service {
public:
    virtual ~Service() = default;
    // `frame`: one RTU request whose CRC holds (address first).
    virtual Delivery ServeRtu(const std::vector<std::uint8_t>& frame, const std::string& channel) = 0;
    // `frame`: one Modbus TCP request, header first.
    virtual Delivery ServeTcp(const std::vector<std::uint8_t>& frame, const std::string& channel) = 0;
    virtual TrafficLog& Log() = 0;
};

}  // namespace kalvio::sim
