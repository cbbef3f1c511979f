/*
 * Sends one Modbus read request at a time over a serial port and sorts what comes back into an
 * Answer. After Open and SetSpeed, Ask waits out the line's silence, writes, reads the reply in
 * two steps, strips an echo and leaves the verdict to Classify; TakeStray judges bytes that came
 * outside an exchange the same way. Reads and writes both move lastByte_ on, which with timing_
 * decides when the next request may start.
 */
#include "scan/LineProbe.h"

#include <algorithm>
#include <thread>

#include "link/LinkMessages.h"

namespace kalvio::scan {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// The serial layer counts whole milliseconds; rounding up never cuts a wait short.
milliseconds Ms(microseconds us) { return std::chrono::ceil<milliseconds>(us); }

}  // namespace

bool LineProbe::Open(const std::string& port, std::string& error) {
    platform::SerialOpenError why;
    if (!port_.Open(port, &why)) {
        error = link::link_text::PortOpenFailure(why);
        return false;
    }
    return true;
}

// timing_ changes only once the port has taken the speed. Purging drops what came in at the old
// one, and HeardNow makes the first request wait a full silence.
bool LineProbe::SetSpeed(int baud) {
    if (!port_.Configure(baud)) return false;
    timing_ = TimingAt(baud);
    port_.Purge();
    HeardNow();
    return true;
}

void LineProbe::AwaitSilence() const { std::this_thread::sleep_until(lastByte_ + timing_.silence); }

void LineProbe::HeardNow() { lastByte_ = Clock::now(); }

std::size_t LineProbe::ReadRest(link::FrameBuffer& frame, std::size_t expected, std::size_t got) {
    // Up to the whole frame's wire time and then a gap; the read also ends at a gap.
    port_.SetTimeouts({Ms(timing_.gap), Ms(timing_.character), Ms(timing_.gap)});
    while (got < expected) {
        const long n = port_.Read(frame.data() + got, expected - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    HeardNow();
    return got;
}

Answer LineProbe::Ask(int address, int first, int count, microseconds firstByteWait) {
    link::FrameBuffer request{};
    const std::size_t length = link::BuildReadRequest(request, address, first, count);
    AwaitSilence();
    const auto start = Clock::now();
    if (port_.Write(request.data(), length) < 0) return {Answer::Kind::PortFailed};
    // The write may return while bytes are still leaving, so the end is put no earlier than the
    // wire allows: 8 bytes at 9600 baud take 8 * 1041 = 8328 us.
    lastByte_ = std::max(Clock::now(), start + timing_.character * static_cast<long>(length));
    const auto firstByte = [&](link::FrameBuffer& into, microseconds wait) {
        // Counted from the start: on a real line the write returns once the request has left.
        const auto left = std::chrono::duration_cast<microseconds>(start + wait - Clock::now());
        port_.SetTimeouts({Ms(timing_.gap), milliseconds(0), Ms(std::max(left, microseconds(0)))});
        return port_.Read(into.data(), 1);
    };
    link::FrameBuffer reply{};
    const std::size_t expected = 5 + 2 * static_cast<std::size_t>(count);
    long got = firstByte(reply, firstByteWait);
    if (got <= 0) return {got < 0 ? Answer::Kind::PortFailed : Answer::Kind::Silent};
    auto arrived = std::chrono::duration_cast<microseconds>(Clock::now() - start);
    // Leaves room for an echo: one register makes a 7-byte reply, shorter than the 8-byte request,
    // and 7 bytes could never match the whole echo.
    std::size_t received = ReadRest(reply, std::max(expected, length));
    microseconds echoAfter{0};
    if (received >= length && std::equal(request.begin(), request.begin() + length, reply.begin())) {
        // The answer, if any, comes after the echo, as late as the adapter made the echo.
        echoAfter = arrived;
        // With four registers, 13 bytes read may be the 8-byte echo and the first 5 of the reply.
        // Those 5 move to the front, the rest is zeroed, and ReadRest below goes on from 5.
        const std::size_t behind = received - length;
        std::copy(reply.begin() + length, reply.begin() + received, reply.begin());
        std::fill(reply.begin() + behind, reply.end(), std::uint8_t{0});
        received = behind;
        if (received == 0) {
            got = firstByte(reply, firstByteWait + echoAfter);
            if (got <= 0) return {got < 0 ? Answer::Kind::PortFailed : Answer::Kind::Silent, 0, {}, {}, echoAfter};
            arrived = std::chrono::duration_cast<microseconds>(Clock::now() - start);
            received = 1;
        }
        received = ReadRest(reply, expected, received);
    }
    Answer answer = Classify(reply, received, address, count);
    answer.firstByteAfter = arrived;
    answer.echoAfter = echoAfter;
    return answer;
}

Answer LineProbe::TakeStray(microseconds wait) {
    // With no wait and nothing pending this returns Silent at once, so a call before each request
    // costs a quiet line no time.
    if (wait <= microseconds(0) && port_.PendingInput() <= 0) return {};
    link::FrameBuffer bytes{};
    port_.SetTimeouts({Ms(timing_.gap), milliseconds(0), Ms(std::max(wait, timing_.gap))});
    if (port_.Read(bytes.data(), 1) <= 0) return {};
    HeardNow();
    // A late answer is a probe's answer; whatever it is, it must not run into the next one.
    const std::size_t received = ReadRest(bytes, kProbeReplyBytes);
    port_.DiscardInput();
    // Whichever read it answers: its byte count tells.
    const int count = bytes[2] % 2 == 0 && bytes[2] / 2 <= kProbeCount ? bytes[2] / 2 : kProbeCount;
    // No address byte equals -1, so a sound stray comes back as OtherAddress with its sender in
    // `from`, never as Registers.
    return Classify(bytes, received, -1, count);
}

Answer LineProbe::Classify(link::FrameBuffer& frame, std::size_t received, int address, int count) const {
    Answer a;
    // Set before the checks, so a CrcError carries its first byte too; the scan compares it with
    // the address asked to tell a garbled unit from noise.
    a.from = frame[0];
    const bool registers = frame[2] == 2 * count && link::ValidateReadReply(frame, count, received);
    const bool refused = !registers && link::ValidateExceptionReply(frame, link::kReadHoldingRegisters, received);
    if (!registers && !refused) {
        a.kind = Answer::Kind::CrcError;
        return a;
    }
    if (a.from != address) {
        a.kind = Answer::Kind::OtherAddress;
        return a;
    }
    a.kind = registers ? Answer::Kind::Registers : Answer::Kind::Refused;
    if (registers)
        for (int k = 0; k < count; ++k) a.words[static_cast<std::size_t>(k)] = link::ReplyWord(frame, k);
    return a;
}

}  // namespace kalvio::scan
