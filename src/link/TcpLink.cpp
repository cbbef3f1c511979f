#include "link/TcpLink.h"

#include <algorithm>
#include <array>

#include "link/LinkMessages.h"
#include "link/PendingMessages.h"
#include "link/TcpFrame.h"
#include "link/TrafficTap.h"
#include "platform/Sleeper.h"
#include "platform/Trace.h"

using namespace std::chrono_literals;

namespace kalvio::link {

namespace {

using Frame = TrafficFrame;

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
    SetPlace({settings_.address + ":" + std::to_string(settings_.port), settings_.unitNumber});
    if (socketHeld_) return true;
    socketHeld_ = true;
    outOfStep_ = false;
    // Without a socket the connect attempt fails too and says so; the link then counts
    // as open, as after any failed connect, until Close.
    if (!socket_.Create()) messages.Add(link_text::kNoSocket);
    if (ConnectSocket()) return true;
    messages.Add(link_text::kNoConnection);
    return false;
}

bool CTcpLink::ConnectSocket() {
    std::string error;
    if (socket_.Connect(settings_.address, settings_.port, kConnectTimeout, &error)) return true;
    kalvio::platform::Trace("tcp connect failed: " + error);
    return false;
}

void CTcpLink::OpenIfClosed(PendingMessages& messages) {
    if (!socketHeld_) Connect(messages);
}

int CTcpLink::Close() {
    std::lock_guard lock(Lock());
    if (!socketHeld_) return 0;
    if (socket_.IsOpen() && !socket_.Close()) return 0;
    socketHeld_ = false;
    return 1;
}

void CTcpLink::Resync() {
    if (outOfStep_) {
        // Only a new connection keeps a late reply from passing for the next one.
        kalvio::platform::Trace("tcp: a reply went astray; connecting anew");
        Traffic().RecordEvent(Frame::Event::LateReplyDropped, Frame::Transport::Tcp);
        socket_.Close();
        outOfStep_ = !(socket_.Create() && ConnectSocket());
        return;
    }
    // Whatever is waiting before the request goes out cannot answer it.
    if (const long dropped = socket_.DiscardWaiting(); dropped > 0) {
        kalvio::platform::Trace("tcp: dropped " + std::to_string(dropped) + " bytes no request asked for");
        Traffic().RecordEvent(Frame::Event::LateReplyDropped, Frame::Transport::Tcp,
                              static_cast<std::uint32_t>(dropped));
    }
}

int CTcpLink::SendRequest(std::uint8_t function, int first, int count, const std::uint16_t* values) {
    FrameBuffer request{};
    const std::size_t length = BuildTcpRequest(request, function, settings_.unitNumber, first, count, values);
    if (length == 0) return 0;
    Traffic().Record(Frame::Direction::Sent, Frame::Transport::Tcp, request.data(), length);
    return socket_.Send(request.data(), length) >= 0 ? 1 : 0;
}

CTcpLink::Receipt CTcpLink::ReceiveReply(FrameBuffer& buffer) {
    std::array<std::uint8_t, kTcpHeaderSize + kFrameLengthByte> received{};
    std::size_t have = 0;
    std::size_t announced = 0;
    const auto deadline = std::chrono::steady_clock::now() + kReceiveTimeout;
    // A reply may come in several segments: collect up to the length its header gives,
    // and no further, so bytes behind it are never taken for part of it.
    for (;;) {
        announced = TcpReplyLength(received.data(), have);
        const std::size_t wanted = announced ? std::min(announced, received.size()) : kTcpHeaderSize;
        if (announced && have >= wanted) break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const long n = left > 0ms ? socket_.Receive(received.data() + have, wanted - have, left) : -1;
        if (n == 0 && have == 0) {
            Traffic().RecordEvent(Frame::Event::NoAnswer, Frame::Transport::Tcp);
            return {0, false};
        }
        if (n <= 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have == 0)
        Traffic().RecordEvent(Frame::Event::NoAnswer, Frame::Transport::Tcp);
    else
        Traffic().Record(Frame::Direction::Received, Frame::Transport::Tcp, received.data(), have);
    if (have <= kTcpHeaderSize) {
        buffer.fill(0);
        return {};
    }
    return {static_cast<long>(UnwrapTcpReply(received.data(), have, buffer)), have == announced};
}

CConnect::Outcome CTcpLink::Exchange(std::uint8_t function, int first, int count, const std::uint16_t* values,
                                     std::chrono::milliseconds wait, FrameBuffer& reply) {
    // A request that cannot be framed is not sent, so there is no reply to wait for.
    if (!RequestFits(function, count)) return Outcome::Invalid;
    Resync();
    const bool sent = SendRequest(function, first, count, values) != 0;
    kalvio::platform::SleepFor(wait);
    const Receipt receipt = ReceiveReply(reply);
    const auto placed = static_cast<std::size_t>(std::max(receipt.placed, 0L));
    const bool answers =
        receipt.whole && (function == kWriteMultipleRegisters ? IsTcpWriteReply(reply, placed, first, count)
                                                              : IsTcpReadReply(reply, placed, count));
    if (answers) return Outcome::Valid;
    // An exception reply answers the request too; anything else leaves the stream in doubt.
    if (receipt.whole && IsTcpException(reply, placed, function)) {
        NoteRefusal(reply[2]);
        return Outcome::Refused;
    }
    if (sent) outOfStep_ = true;
    return receipt.placed > 0 ? Outcome::Invalid : Outcome::Silent;
}

CConnect::Outcome CTcpLink::ReadUnderLock(int first, int count, FrameBuffer& reply) {
    return Exchange(kReadHoldingRegisters, first, count, nullptr, ReadWait(count), reply);
}

CConnect::Outcome CTcpLink::WriteUnderLock(int first, int count, const std::uint16_t* values) {
    FrameBuffer reply{};
    return Exchange(kWriteMultipleRegisters, first, count, values, WriteWait(count), reply);
}

}  // namespace kalvio::link
