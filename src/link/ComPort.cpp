#include "link/ComPort.h"

#include <algorithm>
#include <utility>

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

// A late reply has arrived once the line stays this quiet: twice the silence that ends a
// read, so a reply that began just after a read gave up is caught whole.
constexpr std::chrono::milliseconds kSettledLine = 2 * kalvio::platform::SerialTimeouts{}.interval;
// Noise that never stops must not hold the request back for good.
constexpr int kMostDrainReads = 10;

bool StartsWith(const FrameBuffer& reply, long got, const FrameBuffer& request, std::size_t length) {
    return got >= static_cast<long>(length) && std::equal(request.begin(), request.begin() + length, reply.begin());
}

}  // namespace

int CComPort::Open() {
    PendingMessages messages;
    std::lock_guard lock(Lock());
    return OpenPort(messages) ? 1 : 0;
}

bool CComPort::OpenPort(PendingMessages& messages) {
    LoadSerialSettings(settings_, messages);
    SetPlace({settings_.portName + ", " + std::to_string(settings_.baudRate), settings_.unitNumber});
    if (settings_.unitNumber == kNewUnitMode) deviceMode_ = kNewUnitMode;
    if (handleHeld_) return true;
    // A lost port is opened by whichever of its names came back; until one did, each
    // exchange fails as lost, and no open is tried on a name that is not there.
    std::string name = settings_.portName;
    if (lost_ && !PortBack({settings_.portName, portPlace_.stable}, &name)) return false;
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
    options_ = LoadLineOptions();
    if (!port_.SetTimeouts(ReplyTimeouts())) {
        port_.Close();
        messages.Add(link_text::kPortTimeouts);
        return false;
    }
    // Most adapters switch direction themselves and refuse: the line works without it.
    if (std::string detail; options_.rs485Direction && !port_.EnableRs485Direction(detail))
        messages.Add(link_text::Rs485Refused(detail));
    port_.Purge();
    lineUnsettled_ = false;
    lost_ = false;
    const std::string stable = StableNameOf(name);
    portPlace_ = {settings_.portName, !stable.empty() ? stable : name != settings_.portName ? name : portPlace_.stable};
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
    where = {settings_.portName, portPlace_.stable};
    return true;
}

kalvio::platform::SerialTimeouts CComPort::ReplyTimeouts() const {
    const kalvio::platform::SerialTimeouts own;
    if (options_.replyTimeoutMs == LineOptions::kDefaultReplyTimeoutMs) return own;
    return {own.interval, 0ms, std::chrono::milliseconds(options_.replyTimeoutMs)};
}

void CComPort::DrainLateReply() {
    if (!lineUnsettled_) return;
    lineUnsettled_ = false;
    FrameBuffer late{};
    long dropped = 0;
    port_.SetTimeouts({kSettledLine, 0ms, kSettledLine});
    for (int read = 0; read < kMostDrainReads; ++read) {
        const long got = port_.Read(late.data(), kFrameLengthByte);
        if (got <= 0) break;
        dropped += got;
    }
    port_.SetTimeouts(ReplyTimeouts());
    if (dropped > 0 && Traffic().Listening())
        Traffic().RecordEvent(Frame::Event::LateReplyDropped, Frame::Transport::Rtu,
                              static_cast<std::uint32_t>(dropped));
}

long CComPort::SendAndRead(const FrameBuffer& request, std::size_t length, std::chrono::milliseconds wait,
                           FrameBuffer& reply) {
    // Whatever is waiting now (the late reply to an earlier request) cannot answer this one.
    DrainLateReply();
    if (Traffic().Listening())
        if (const long late = port_.PendingInput(); late > 0)
            Traffic().RecordEvent(Frame::Event::LateReplyDropped, Frame::Transport::Rtu,
                                  static_cast<std::uint32_t>(late));
    port_.DiscardInput();
    if (port_.Write(request.data(), length) < 0) return -1;
    Traffic().Record(Frame::Direction::Sent, Frame::Transport::Rtu, request.data(), length);
    kalvio::platform::SleepFor(wait);
    // Stale bytes of an earlier reply must never pass for part of this one.
    reply.fill(0);
    long got = port_.Read(reply.data(), kFrameLengthByte);
    if (got > 0)
        Traffic().Record(Frame::Direction::Received, Frame::Transport::Rtu, reply.data(),
                         static_cast<std::size_t>(got));
    if (!options_.adapterEcho || !StartsWith(reply, got, request, length)) return got;
    // The adapter's copy of the request comes first; the unit's reply follows it.
    const auto echoEnd = reply.begin() + static_cast<long>(length);
    std::copy(echoEnd, reply.begin() + got, reply.begin());
    got -= static_cast<long>(length);
    std::fill(reply.begin() + got, reply.begin() + kFrameLengthByte, std::uint8_t{0});
    if (got > 0) return got;
    // Only the echo so far: the unit gets the whole bound for its reply.
    got = port_.Read(reply.data(), kFrameLengthByte);
    if (got > 0)
        Traffic().Record(Frame::Direction::Received, Frame::Transport::Rtu, reply.data(),
                         static_cast<std::size_t>(got));
    return got;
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
    bool echoed = true;    // every reply so far began with the request
    bool repeatLeft = options_.repeatAfterSilence;
    // Only replies that are not valid use attempts up; silence ends the exchange at once,
    // unless a repeat is left: a corrupted request goes unanswered, asked again the unit answers.
    for (int invalid = 0; invalid < attempts;) {
        const long got = SendAndRead(request, length, wait, reply);
        if (got < 0 && wasOpen) return LosePort();
        if (got <= 0) {
            Traffic().RecordEvent(Frame::Event::NoAnswer, Frame::Transport::Rtu);
            lineUnsettled_ = true;
            if (std::exchange(repeatLeft, false)) continue;
            return Outcome::Silent;
        }
        if (valid(reply, count, static_cast<std::size_t>(got))) return Outcome::Valid;
        ++invalid;
        lineUnsettled_ = true;
        echoed = echoed && StartsWith(reply, got, request, length);
        refused = ValidateExceptionReply(reply, request[1], static_cast<std::size_t>(got));
        if (refused) NoteRefusal(reply[2]);
    }
    if (refused) return Outcome::Refused;
    return echoed && !options_.adapterEcho ? Outcome::Echoed : Outcome::Invalid;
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
