#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "link/Frame.h"
#include "platform/SerialPort.h"
#include "scan/ProbeTiming.h"

namespace kalvio::scan {

// What came back to one read request, or what was found waiting on the line.
struct Answer {
    enum class Kind {
        Silent,        // nothing arrived
        Registers,     // a sound reply from the address asked
        Refused,       // a sound exception reply from the address asked
        CrcError,      // bytes that are no sound frame
        OtherAddress,  // a sound frame from another address than the one asked
        PortFailed,    // the port itself failed: the adapter was pulled, say
    } kind = Kind::Silent;
    int from = 0;  // the address the frame names (Registers, Refused, OtherAddress)
    std::array<std::uint16_t, kProbeCount> words{};
    std::chrono::microseconds firstByteAfter{0};  // since the request started out
    // When the adapter handed back its copy of the request, since the request started
    // out: its own delay, which says nothing of the unit. Zero without an echo.
    std::chrono::microseconds echoAfter{0};
};

// One serial line, asked one read at a time with waits set by the caller. Frames are
// built and checked by the link's framing.
class LineProbe {
public:
    // False with `error` set to the text the user reads.
    bool Open(const std::string& port, std::string& error);
    // Sets the line speed and lets the line fall silent.
    bool SetSpeed(int baud);
    // Reads `count` (at most kProbeCount) registers from `first` at `address`;
    // `firstByteWait` counts from the start of the request. The request waits for the
    // line's silence first, so no unit takes it for the end of the frame before it. An
    // exact copy of the request ahead of the answer is an echoing adapter's, and dropped.
    Answer Ask(int address, int first, int count, std::chrono::microseconds firstByteWait);
    // What arrived since the last answer was read, or arrives within `wait`: a late
    // answer, or noise.
    Answer TakeStray(std::chrono::microseconds wait = std::chrono::microseconds(0));

private:
    // Reads the rest of a frame whose first `got` bytes are in `frame`, up to `expected` bytes.
    std::size_t ReadRest(link::FrameBuffer& frame, std::size_t expected, std::size_t got = 1);
    Answer Classify(link::FrameBuffer& frame, std::size_t received, int address, int count) const;
    // Until the line has been silent for its silence since its last byte.
    void AwaitSilence() const;
    // What was read ended on the line now; what was written ends once it has left.
    void HeardNow();

    platform::SerialPort port_;
    ProbeTiming timing_ = TimingAt(9600);
    std::chrono::steady_clock::time_point lastByte_{};  // the last byte on the line, either way
};

}  // namespace kalvio::scan
