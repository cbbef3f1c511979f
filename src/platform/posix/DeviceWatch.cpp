#include "platform/DeviceWatch.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace kalvio::platform {
namespace {

constexpr std::uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF;
// udev adds the node first and its links a moment later; they arrive as one change.
constexpr int kSettleMs = 150;
constexpr int kSettleRounds = 6;

// Everything in serial and serial/by-id is about serial lines; in the root itself
// only the lines and the serial folder are (/dev sees much else).
bool ConcernsSerial(const inotify_event& event, int rootWatch) {
    if (event.wd != rootWatch || event.len == 0) return true;
    const std::string_view name(event.name);
    return name.starts_with("tty") || name == "serial";
}

int Poll(pollfd* fds, nfds_t count, int timeoutMs) {
    for (;;) {
        const int n = ::poll(fds, count, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

}  // namespace

struct DeviceWatch::System {
    explicit System(std::filesystem::path folder) : root_(std::move(folder)) {}
    // serial and serial/by-id come and go with the first and last adapter.
    void WatchFolders();
    bool DrainEvents();

    const std::filesystem::path root_;
    int notify_ = -1;
    int rootWatch_ = -1;
    int wake_ = -1;
};

DeviceWatch::DeviceWatch(std::filesystem::path root) : system_(std::make_unique<System>(std::move(root))) {
    System& s = *system_;
    s.notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    s.wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (s.notify_ >= 0) {
        s.rootWatch_ = ::inotify_add_watch(s.notify_, s.root_.c_str(), kEvents);
        s.WatchFolders();
    }
}

DeviceWatch::~DeviceWatch() {
    if (system_->notify_ >= 0) ::close(system_->notify_);
    if (system_->wake_ >= 0) ::close(system_->wake_);
}

bool DeviceWatch::Valid() const { return system_->notify_ >= 0 && system_->wake_ >= 0; }

void DeviceWatch::System::WatchFolders() {
    // Adding a watch that exists already changes nothing; a missing folder is added
    // when its creation is seen.
    ::inotify_add_watch(notify_, (root_ / "serial").c_str(), kEvents);
    ::inotify_add_watch(notify_, (root_ / "serial" / "by-id").c_str(), kEvents);
}

bool DeviceWatch::System::DrainEvents() {
    bool relevant = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(notify_, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & IN_Q_OVERFLOW || ConcernsSerial(*event, rootWatch_)) relevant = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return relevant;
}

bool DeviceWatch::WaitForChange(std::chrono::milliseconds bound) {
    if (!Valid()) return false;
    System& s = *system_;
    pollfd fds[2] = {{s.notify_, POLLIN, 0}, {s.wake_, POLLIN, 0}};
    if (Poll(fds, 2, static_cast<int>(bound.count())) <= 0) return false;
    if (fds[1].revents & POLLIN) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(s.wake_, &count, sizeof count);
        return false;
    }
    bool changed = s.DrainEvents();
    // Let the rest of a burst arrive, then report it once.
    pollfd more{s.notify_, POLLIN, 0};
    for (int round = 0; round < kSettleRounds && Poll(&more, 1, kSettleMs) > 0; ++round)
        changed = s.DrainEvents() || changed;
    s.WatchFolders();
    return changed;
}

void DeviceWatch::Wake() {
    if (system_->wake_ < 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(system_->wake_, &one, sizeof one);
}

}  // namespace kalvio::platform
