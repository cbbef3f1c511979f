#include "link/ComPort.h"

#include "link/LinkMessages.h"
#include "link/PendingMessages.h"
#include "link/TrafficTap.h"
#include "platform/Sleeper.h"
#include "platform/Trace.h"

using namespace std::chrono_literals;

namespace kalvio::link {

namespace {

using Frame = TrafficFrame;

std::chrono::milliseconds ReadWait(int count) { return count > 60 ? 200ms : 100ms; }
std::chrono::milliseconds WriteWait(int count) { return count > 5 ? 400ms : 200ms; }

}  // namespace

int CComPort::Open() {
    PendingMessages messages;
    std::lock_guard lock(Lock());
    return OpenPort(messages) ? 1 : 0;
}

bool CComPort::OpenPort(PendingMessages& messages) {
    LoadSerialSettings(settings_, messages);
    if (settings_.unitNumber == kNewUnitMode) deviceMode_ = kNewUnitMode;
    if (handleHeld_) return true;
    // A lost port is opened by whichever of its names came back; until one did, each
    // exchange fails as lost, and no open is tried on a name that is not there.
    std::string name = settings_.portName;
    if (lost_ && !PortBack({settings_.portName, place_.stable}, &name)) return false;
    handleHeld_ = true;
    kalvio::platform::SerialOpenError error;
    if (!port_.Open(name, &error)) {
        kalvio::platform::Trace("serial open failed: " + error.detail);
        messages.Add(link_text::PortOpenFailure(error));
        return false;
    }
    // A line we could not set up is not used: its exchanges fail until Close.
    if (!port_.Configure(settings_.baudRate)) {
        port_.Close();
        messages.Add(link_text::kPortSetup);
        return false;
    }
    if (!port_.SetTimeouts(kalvio::platform::SerialTimeouts{})) {
        port_.Close();
        messages.Add(link_text::kPortTimeouts);
        return false;
    }
    port_.Purge();
    lost_ = false;
    const std::string stable = StableNameOf(name);
    place_ = {settings_.portName, !stable.empty() ? stable : name != settings_.portName ? name : place_.stable};
    return true;
}

CConnect::Outcome CComPort::LosePort() {
    kalvio::platform::Trace("serial port failed: adapter gone");
    port_.Close();
    handleHeld_ = false;
    lost_ = true;
    NotePortLost(kalvio::platform::SerialPort::ShownName(settings_.portName));
    return Outcome::PortLost;
}

bool CComPort::PortLost(PortPlace& where) {
    std::lock_guard lock(Lock());
    if (!lost_) return false;
    where = {settings_.portName, place_.stable};
    return true;
}

void CComPort::OpenIfClosed(PendingMessages& messages) {
    if (!handleHeld_) OpenPort(messages);
}

int CComPort::Close() {
    std::lock_guard lock(Lock());
    if (handleHeld_ && port_.Close()) handleHeld_ = false;
    return 0;
}

CConnect::Outcome CComPort::Exchange(const FrameBuffer& request, std::size_t length, int attempts,
                                     std::chrono::milliseconds wait, FrameBuffer& reply, ReplyCheck valid, int count) {
    // Still lost: the port has not come back yet.
    if (lost_) return Outcome::PortLost;
    // A port that never opened fails as a silent unit, as it always did; one that
    // fails now has lost its adapter.
    const bool wasOpen = port_.IsOpen();
    bool refused = false;  // the last attempt's reply was the unit's exception
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        // Whatever is waiting now (the late reply to an earlier request) cannot answer this one.
        if (Traffic().Listening())
            if (const long late = port_.PendingInput(); late > 0)
                Traffic().RecordEvent(Frame::Event::LateReplyDropped, Frame::Transport::Rtu,
                                      static_cast<std::uint32_t>(late));
        port_.DiscardInput();
        if (port_.Write(request.data(), length) < 0 && wasOpen) return LosePort();
        Traffic().Record(Frame::Direction::Sent, Frame::Transport::Rtu, request.data(), length);
        kalvio::platform::SleepFor(wait);
        // Stale bytes of an earlier reply must never pass for part of this one.
        reply.fill(0);
        const long got = port_.Read(reply.data(), kFrameLengthByte);
        if (got < 0 && wasOpen) return LosePort();
        if (got <= 0) {
            Traffic().RecordEvent(Frame::Event::NoAnswer, Frame::Transport::Rtu);
            return Outcome::Silent;
        }
        Traffic().Record(Frame::Direction::Received, Frame::Transport::Rtu, reply.data(),
                         static_cast<std::size_t>(got));
        if (valid(reply, count, static_cast<std::size_t>(got))) return Outcome::Valid;
        refused = ValidateExceptionReply(reply, request[1], static_cast<std::size_t>(got));
        if (refused) NoteRefusal(reply[2]);
    }
    return refused ? Outcome::Refused : Outcome::Invalid;
}

CConnect::Outcome CComPort::ReadUnderLock(int first, int count, FrameBuffer& reply) {
    FrameBuffer request{};
    const std::size_t length = BuildReadRequest(request, settings_.unitNumber, first, count);
    if (length == 0) return Outcome::Invalid;
    return Exchange(request, length, kReadAttempts, ReadWait(count), reply, ValidateReadReply, count);
}

CConnect::Outcome CComPort::WriteUnderLock(int first, int count, const std::uint16_t* values) {
    FrameBuffer request{};
    const std::size_t length = BuildWriteRequest(request, settings_.unitNumber, first, count, values);
    if (length == 0) return Outcome::Invalid;
    FrameBuffer reply{};
    const ReplyCheck echo = [](FrameBuffer& r, int, std::size_t received) { return ValidateWriteReply(r, received); };
    return Exchange(request, length, kWriteAttempts, WriteWait(count), reply, echo, count);
}

}  // namespace kalvio::link
