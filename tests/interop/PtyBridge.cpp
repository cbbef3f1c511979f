/*
 * Carries bytes between two pseudo-terminals on one thread, which runs from construction until the
 * destructor sets stop_ and joins it. What is read from one master is passed through the speed
 * comparison and written to the other.
 */
#include "PtyBridge.h"

#include <poll.h>
#include <unistd.h>

#include <vector>

#include "sim/Uart.h"

namespace kalvio::test {

PtyBridge::PtyBridge() {
    thread_ = std::thread([this] {
        pollfd fds[2] = {{a_.MasterFd(), POLLIN, 0}, {b_.MasterFd(), POLLIN, 0}};
        while (!stop_) {
            // The 5 ms limit lets an idle bridge notice stop_.
            if (::poll(fds, 2, 5) <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                unsigned char chunk[512];
                const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
                if (n <= 0) continue;
                // Each end's UART runs at the speed its program set; a mismatch garbles.
                const std::vector<std::uint8_t> heard =
                    sim::HeardAt({chunk, chunk + n}, sim::LineSpeed(fds[i].fd), sim::LineSpeed(fds[1 - i].fd));
                (void)!::write(fds[1 - i].fd, heard.data(), heard.size());
            }
        }
    });
}

PtyBridge::~PtyBridge() {
    stop_ = true;
    thread_.join();
}

}  // namespace kalvio::test
