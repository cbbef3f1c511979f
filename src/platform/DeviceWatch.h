#pragma once
#include <chrono>
#include <filesystem>
#include <memory>

namespace kalvio::platform {

// Tells when a serial device appears or goes (an adapter plugged in or pulled), so
// nothing is rescanned until something changed: on Linux the kernel's file
// notifications on the device root, serial and serial/by-id; on Windows the system's
// serial-port map.
class DeviceWatch {
public:
    explicit DeviceWatch(std::filesystem::path root);
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    // False when the system gave no notifications; the caller lists once and stops.
    bool Valid() const;
    // Blocks until serial devices changed (true), Wake was called or `bound` passed
    // (false). A burst of changes (a node and its links) comes back as one.
    bool WaitForChange(std::chrono::milliseconds bound);
    // Ends a wait now, from any thread.
    void Wake();

private:
    // The system's notifications, in posix/ or win32/DeviceWatch.cpp.
    struct System;
    std::unique_ptr<System> system_;
};

}  // namespace kalvio::platform
