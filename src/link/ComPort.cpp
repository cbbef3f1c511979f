#include "link/ComPort.h"

#include "link/LinkMessages.h"
#include "link/PendingMessages.h"
#include "platform/Sleeper.h"
#include "platform/Trace.h"

using namespace std::chrono_literals;

namespace kalvio::link {

namespace {

std::chrono::milliseconds ReadWait(int count) { return count > 60 ? 200ms : 100ms; }
std::chrono::milliseconds WriteWait(int count) { return count > 5 ? 400ms : 200ms; }

// How an exchange with attempts ended.
enum class Outcome { Valid, Silent, Invalid };

void Report(Outcome outcome, PendingMessages& messages) {
    if (outcome == Outcome::Invalid) messages.Add(link_text::kNoLink);
    if (outcome == Outcome::Silent) messages.Add(link_text::kNotConnected);
}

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
    handleHeld_ = true;
    std::string error;
    if (!port_.Open(settings_.portName, &error)) {
        kalvio::platform::Trace("serial open failed: " + error);
        messages.Add(link_text::kPortBusy);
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
    return true;
}

void CComPort::OpenIfClosed(PendingMessages& messages) {
    if (!handleHeld_) OpenPort(messages);
}

int CComPort::Close() {
    if (handleHeld_ && port_.Close()) handleHeld_ = false;
    return 0;
}

void CComPort::SendFrame(const FrameBuffer& frame, std::size_t length) {
    port_.Write(frame.data(), length);
}

long CComPort::ReadReply(FrameBuffer& buffer) {
    // Stale bytes of an earlier reply must never pass for part of this one.
    buffer.fill(0);
    return port_.Read(buffer.data(), kFrameLengthByte);
}

bool CComPort::ReadUnderLock(int first, int count, FrameBuffer& reply, PendingMessages& messages) {
    Outcome outcome = Outcome::Invalid;
    for (int attempt = 1; attempt <= kReadAttempts; ++attempt) {
        FrameBuffer request{};
        SendFrame(request, BuildReadRequest(request, settings_.unitNumber, first, count));
        kalvio::platform::SleepFor(ReadWait(count));
        const long got = ReadReply(reply);
        if (got <= 0) {
            outcome = Outcome::Silent;
            break;
        }
        if (ValidateReadReply(reply, count, static_cast<std::size_t>(got))) {
            outcome = Outcome::Valid;
            break;
        }
    }
    Report(outcome, messages);
    return outcome == Outcome::Valid;
}

bool CComPort::WriteUnderLock(int first, int count, const std::uint16_t* values, PendingMessages& messages) {
    FrameBuffer request{};
    const std::size_t length = BuildWriteRequest(request, settings_.unitNumber, first, count, values);
    if (length == 0) return false;
    Outcome outcome = Outcome::Invalid;
    for (int attempt = 1; attempt <= kWriteAttempts; ++attempt) {
        SendFrame(request, length);
        kalvio::platform::SleepFor(WriteWait(count));
        FrameBuffer reply{};
        const long got = ReadReply(reply);
        if (got <= 0) {
            outcome = Outcome::Silent;
            break;
        }
        if (ValidateWriteReply(reply, static_cast<std::size_t>(got))) {
            outcome = Outcome::Valid;
            break;
        }
    }
    Report(outcome, messages);
    return outcome == Outcome::Valid;
}

}  // namespace kalvio::link
