#pragma once
#include <string>

namespace kalvio::link {

// Where a serial port may come back after its adapter was pulled: the name the link
// opens, and the stable name (serial/by-id) that led to the same device when it last
// opened; the system may give the adapter back under another kernel name.
struct PortPlace {
    std::string name;
    std::string stable;
};

// The stable name leading to the device `name` opens; "" when there is none.
std::string StableNameOf(const std::string& name);
// Whether the port is among the machine's serial lines again by either name; `openName`
// gets the name to open it by, the link's own first.
bool PortBack(const PortPlace& place, std::string* openName = nullptr);

}  // namespace kalvio::link
