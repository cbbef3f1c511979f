/*
 * Plays the serial and TCP units, each on a thread of its own that gathers bytes in a pending
 * buffer, cuts whole requests from it and passes them to Answer, which records each one and asks
 * the responder for the reply. The serial unit works out where a request ends from its function
 * code and checks the checksum; the TCP unit takes the length from the header. The test's thread
 * shares the request list and the responder with the serving thread under one mutex. The serving
 * loops look at stop_ between polls of 5 ms, and the destructors set it and join the thread.
 */
#include "ScriptedPeer.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "link/TcpFrame.h"
#include "link/SumCRC.h"

namespace kalvio::test {

using namespace link;
namespace {

// False on a timeout, on a failed poll and on a hang-up that leaves nothing to read, since only
// POLLIN counts.
bool WaitReadable(int fd, int timeoutMs) {
    pollfd pfd{fd, POLLIN, 0};
    return ::poll(&pfd, 1, timeoutMs) == 1 && (pfd.revents & POLLIN);
}

// Writes the reply's segments; a socket is written without SIGPIPE, since a link may
// have dropped the connection while a late reply was being prepared.
void WriteSegments(int fd, const PeerReply& reply, bool socket) {
    std::this_thread::sleep_for(reply.delay);
    for (std::size_t i = 0; i < reply.segments.size(); ++i) {
        // Without the gap the segments could reach the link joined into one read.
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto& s = reply.segments[i];
        // An empty segment writes nothing but keeps its gap, so an empty one between two others
        // puts at least 10 ms between them.
        if (s.empty()) continue;
        if (socket)
            (void)!::send(fd, s.data(), s.size(), MSG_NOSIGNAL);
        else
            (void)!::write(fd, s.data(), s.size());
    }
}

// The length of the RTU request at the start of `data`, 0 while it is incomplete.
std::size_t RtuRequestLength(const Bytes& data) {
    if (data.size() < 2) return 0;
    // Seven bytes up to and including the byte count at index 6, the data, then two of checksum: a
    // write of two registers has data[6] = 4 and is 13 bytes long.
    if (data[1] == kWriteMultipleRegisters) return data.size() < 7 ? 0 : 9u + data[6];
    // Any other function code is taken as address, function, two words and checksum.
    return 8;
}

}  // namespace

// Returns a copy made under the lock, so the caller can walk it while the serving thread adds
// more.
std::vector<Bytes> ScriptedPeer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void ScriptedPeer::SetResponder(Responder responder) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
}

// The request is recorded before the responder runs, so one left without a reply is listed too.
// The responder is called with the mutex held: it must not call Requests() or SetResponder() on
// the same peer, which would lock that mutex again.
PeerReply ScriptedPeer::Answer(const Bytes& request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    return responder_ ? responder_(request) : PeerReply::None();
}

ScriptedRtuPeer::ScriptedRtuPeer(Responder responder) {
    // Set before the thread starts, so the first request already finds its responder.
    SetResponder(std::move(responder));
    thread_ = std::thread([this] { Serve(); });
}

ScriptedRtuPeer::~ScriptedRtuPeer() {
    stop_ = true;
    // The thread uses pty_ and the base's members, so it has to end before they are destroyed.
    // After Unplug it is no longer joinable.
    if (thread_.joinable()) thread_.join();
}

// Joins first, so the master side is not closed under a poll or read of the serving thread. A
// reply in progress, with its delay, is waited for.
void ScriptedRtuPeer::Unplug() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    pty_.CloseMaster();
}

void ScriptedRtuPeer::Serve() {
    Bytes pending;
    while (!stop_) {
        const int fd = pty_.MasterFd();
        if (!WaitReadable(fd, 5)) {
            // A silence ends whatever partial frame arrived: it was not a whole request.
            if (!pending.empty()) CountGarbled();
            pending.clear();
            continue;
        }
        std::uint8_t chunk[512];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A failed or empty read does not end the service; the loop pauses and tries again.
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        pending.insert(pending.end(), chunk, chunk + n);
        // One read may bring several requests, or one and part of the next: of 13 bytes holding
        // two 8-byte requests, the first is answered and 5 bytes stay pending.
        for (std::size_t length; (length = RtuRequestLength(pending)) != 0 && pending.size() >= length;) {
            Bytes request(pending.begin(), pending.begin() + static_cast<long>(length));
            pending.erase(pending.begin(), pending.begin() + static_cast<long>(length));
            // The checksum covers everything but its own two bytes and is compared high byte
            // first.
            const auto crc = CSumCRC::Of(request.data(), static_cast<std::uint8_t>(length - 2));
            if (request[length - 2] != (crc >> 8) || request[length - 1] != (crc & 0xFF)) {
                CountGarbled();
                // After a mismatch the place where the next request starts is unknown, so all
                // pending bytes go and count as one garbled run.
                pending.clear();
                break;
            }
            PeerReply reply = Answer(request);
            WriteSegments(fd, reply, false);
            if (reply.close) {
                pty_.CloseMaster();
                return;
            }
        }
    }
}

ScriptedTcpPeer::ScriptedTcpPeer(Responder responder) {
    SetResponder(std::move(responder));
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The port is left at zero, so the system picks a free one, and getsockname tells which.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 4);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // The socket already listens here, so a connect made right after construction waits in the
    // queue until the thread accepts it.
    thread_ = std::thread([this] { Serve(); });
}

ScriptedTcpPeer::~ScriptedTcpPeer() {
    stop_ = true;
    // Joined before the listener is closed, so the thread cannot be using the descriptor by then.
    thread_.join();
    StopListening();
}

void ScriptedTcpPeer::StopListening() {
    // The exchange hands the descriptor to one caller only; a second call, such as the
    // destructor's after a test's own, gets -1 and returns.
    const int listener = listener_.exchange(-1);
    if (listener < 0) return;
    // shutdown, not just close: the serving thread may be polling it, which would keep
    // the socket listening until the poll returns.
    ::shutdown(listener, SHUT_RDWR);
    ::close(listener);
}

void ScriptedTcpPeer::Serve() {
    while (!stop_) {
        const int listener = listener_;
        // Once listening has stopped, the thread idles here until stop_ is set.
        if (listener < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if (!WaitReadable(listener, 5)) continue;
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        // Connections are served one at a time: a second one waits in the listen queue until this
        // one ends.
        if (fd >= 0) ServeConnection(fd);
    }
}

// Takes over fd and closes it on each way out: the other side closing, a reply with close set, or
// stop_.
void ScriptedTcpPeer::ServeConnection(int fd) {
    Bytes pending;
    while (!stop_) {
        if (!WaitReadable(fd, 5)) continue;
        std::uint8_t chunk[512];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        // Zero means the other side closed. A partial request still pending is dropped and not
        // counted as garbled.
        if (n <= 0) break;
        pending.insert(pending.end(), chunk, chunk + n);
        while (pending.size() >= kTcpHeaderSize) {
            // The word at byte 4 counts what follows the header: a register read carries 6 there
            // and is 12 bytes in all.
            const std::size_t length = kTcpHeaderSize + GetWord(&pending[4]);
            if (pending.size() < length) break;
            Bytes request(pending.begin(), pending.begin() + static_cast<long>(length));
            pending.erase(pending.begin(), pending.begin() + static_cast<long>(length));
            PeerReply reply = Answer(request);
            WriteSegments(fd, reply, true);
            if (reply.close) {
                ::close(fd);
                return;
            }
        }
    }
    ::close(fd);
}

}  // namespace kalvio::test
