#include "PtyBridge.h"

#include <poll.h>
#include <unistd.h>

namespace kalvio::test {

PtyBridge::PtyBridge() {
    thread_ = std::thread([this] {
        pollfd fds[2] = {{a_.MasterFd(), POLLIN, 0}, {b_.MasterFd(), POLLIN, 0}};
        while (!stop_) {
            if (::poll(fds, 2, 5) <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                unsigned char chunk[512];
                const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
                if (n > 0) (void)!::write(fds[1 - i].fd, chunk, static_cast<size_t>(n));
            }
        }
    });
}

PtyBridge::~PtyBridge() {
    stop_ = true;
    thread_.join();
}

}  // namespace kalvio::test
