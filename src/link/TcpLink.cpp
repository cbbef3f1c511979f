#include "link/TcpLink.h"

#include <algorithm>
#include <array>

#include "link/LinkMessages.h"
#include "link/TcpFrame.h"
#include "link/PendingMessages.h"
#include "platform/Sleeper.h"
#include "platform/Trace.h"

using namespace std::chrono_literals;

namespace kalvio::link {

namespace {

std::chrono::milliseconds ReadWait(int count) { return count > 60 ? 200ms : 100ms; }
std::chrono::milliseconds WriteWait(int count) { return count > 5 ? 300ms : 200ms; }

}  // namespace

int CTcpLink::Open() {
    PendingMessages messages;
    std::lock_guard lock(Lock());
    return Connect(messages) ? 1 : 0;
}

bool CTcpLink::Connect(PendingMessages& messages) {
    LoadTcpSettings(settings_, messages);
    if (socket_.IsOpen()) return true;
    if (!socket_.Create()) {
        messages.Add(link_text::kNoSocket);
        return false;
    }
    std::string error;
    if (!socket_.Connect(settings_.address, settings_.port, kConnectTimeout, &error)) {
        kalvio::platform::Trace("tcp connect failed: " + error);
        messages.Add(link_text::kNoConnection);
        return false;
    }
    return true;
}

void CTcpLink::OpenIfClosed(PendingMessages& messages) {
    if (!socket_.IsOpen()) Connect(messages);
}

int CTcpLink::Close() { return socket_.Close() ? 1 : 0; }

int CTcpLink::SendRequest(std::uint8_t function, int first, int count, const std::uint16_t* values) {
    FrameBuffer request{};
    const std::size_t length = BuildTcpRequest(request, function, settings_.unitNumber, first, count, values);
    if (length == 0) return 0;
    return socket_.Send(request.data(), length) >= 0 ? 1 : 0;
}

long CTcpLink::ReceiveReply(FrameBuffer& buffer) {
    std::array<std::uint8_t, kTcpHeaderSize + kFrameLengthByte> received{};
    std::size_t have = 0;
    const auto deadline = std::chrono::steady_clock::now() + kReceiveTimeout;
    // A reply may come in several segments: collect up to the length its header gives.
    for (;;) {
        const std::size_t announced = TcpReplyLength(received.data(), have);
        const std::size_t wanted = announced ? std::min(announced, received.size()) : received.size();
        if (announced && have >= wanted) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const long n = left > 0ms ? socket_.Receive(received.data() + have, wanted - have, left) : -1;
        if (n == 0 && have == 0) return 0;
        if (n <= 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have <= kTcpHeaderSize) {
        buffer.fill(0);
        return -1;
    }
    return static_cast<long>(UnwrapTcpReply(received.data(), have, buffer));
}

bool CTcpLink::ReadUnderLock(int first, int count, FrameBuffer& reply, PendingMessages&) {
    SendRequest(kReadHoldingRegisters, first, count);
    kalvio::platform::SleepFor(ReadWait(count));
    const long got = ReceiveReply(reply);
    return got > 0 && IsTcpReadReply(reply, static_cast<std::size_t>(got), count);
}

bool CTcpLink::WriteUnderLock(int first, int count, const std::uint16_t* values, PendingMessages& messages) {
    if (count < 0 || count > kMaxWriteCount) return false;
    SendRequest(kWriteMultipleRegisters, first, count, values);
    kalvio::platform::SleepFor(WriteWait(count));
    FrameBuffer reply{};
    const long got = ReceiveReply(reply);
    if (got <= 0) {
        messages.Add(link_text::kNotConnected);
        return false;
    }
    if (!IsTcpWriteReply(reply, static_cast<std::size_t>(got))) {
        messages.Add(link_text::kNoLink);
        return false;
    }
    return true;
}

}  // namespace kalvio::link
