#pragma once
#include <chrono>
#include <filesystem>

namespace kalvio::platform {

// Tells when a serial device appears or goes under a device root (an adapter plugged
// in or pulled): the kernel's file notifications on the root, serial and serial/by-id,
// so nothing is rescanned until something changed.
class DeviceWatch {
public:
    explicit DeviceWatch(std::filesystem::path root);
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    // False when the system gave no notifications; the caller lists once and stops.
    bool Valid() const { return notify_ >= 0 && wake_ >= 0; }
    // Blocks until serial devices changed (true), Wake was called or `bound` passed
    // (false). A burst of changes (a node and its links) comes back as one.
    bool WaitForChange(std::chrono::milliseconds bound);
    // Ends a wait now, from any thread.
    void Wake();

private:
    // serial and serial/by-id come and go with the first and last adapter.
    void WatchFolders();
    bool DrainEvents();

    const std::filesystem::path root_;
    int notify_ = -1;
    int rootWatch_ = -1;
    int wake_ = -1;
};

}  // namespace kalvio::platform
