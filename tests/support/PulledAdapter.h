#pragma once
#include <filesystem>
#include <string>
#include <system_error>

#include "NamedCase.h"
#include "platform/SerialPortList.h"

namespace kalvio::test {

// A row of the pulled-adapter tables: the console with watch mode off (as it always
// was) and on.
struct WatchCase : NamedCase {
    bool watch;
};
inline const WatchCase kWatchCases[] = {{{"WatchOff"}, false}, {{"WatchOn"}, true}};

// Where a simulated USB adapter's port appears: a kernel name in the test's own device
// folder, which the device watch sees come and go.
inline std::string AdapterPort(const char* name = "ttyUSB0") { return (platform::DeviceRoot() / name).string(); }

// Whether this process still holds a descriptor of `device` (a pseudo-terminal's slave).
inline bool ProcessHolds(const std::string& device) {
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code linkError;
        if (std::filesystem::read_symlink(fd.path(), linkError).string() == device) return true;
    }
    return false;
}

}  // namespace kalvio::test
