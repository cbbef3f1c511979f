#pragma once
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "Faults.h"
#include "LineFaults.h"
#include "Service.h"
#include "Wakeup.h"

namespace kalvio::sim {

// One unit on the line and the speed its UART is set to; 0 follows whatever speed
// the line is set to.
struct LineUnit {
    Service* service = nullptr;
    int baud = 0;
};

// Modbus RTU slaves on the master side of a pseudo-terminal: the tool opens the
// slave side like a serial port. Several units may share the line; each hears the
// bytes as its own UART would at its own speed.
class PtyServer {
public:
    explicit PtyServer(Service& service) : PtyServer(std::vector<LineUnit>{{&service, 0}}) {}
    // `line`: what the line and the PC's adapter do to the bytes on their way.
    explicit PtyServer(const std::vector<LineUnit>& units, const LineFaults& line = {});
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Opens the pseudo-terminal and starts serving; `link`, when given, becomes a
    // symlink to the slave side (an existing symlink there is replaced, anything else
    // is left alone and refused). `baud` > 0 paces traffic at that line speed, `baud`
    // < 0 at the speed the tool sets on the line.
    bool Start(const std::string& link, int baud, std::string& error);
    void Stop();

    // The adapter pulled: the pseudo-terminal goes, so the tool's open port fails at
    // once, and the link to it goes too. Nothing is served until PutBack.
    void Pull();
    // The adapter back: a new pseudo-terminal under the same link. False with `error`
    // set when it cannot be made, or when the line was not pulled.
    bool PutBack(std::string& error);
    bool Pulled() const { return pulled_; }

    const std::string& SlavePath() const { return slavePath_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Listener {
        LineUnit unit;
        std::vector<std::uint8_t> pending;  // what its UART heard since the line last fell silent
        Clock::time_point lastByteEnd{};    // when the last of them had left the wire
        // Frames that met their silence while another unit was answering, to serve next.
        std::vector<std::vector<std::uint8_t>> ended;
    };

    // The pseudo-terminal and the link to it; false with `error` set.
    bool OpenPty(const std::string& link, std::string& error);
    // Ends serving and lets the pseudo-terminal and our link go.
    void Close();
    void Run();
    // The silence that ends a frame for `listener`'s receiver on a line set to `lineBaud`.
    static std::chrono::microseconds FrameGap(const Listener& listener, int lineBaud);
    // The earliest moment a listener's frame ends, if any listener holds bytes.
    bool NextFrameEnd(int lineBaud, Clock::time_point& at) const;
    // `bytes` sent at `sentBaud` by `sender` (nullptr: the tool) crossed the wire from
    // `start` to `end`; every other unit's UART hears them. A unit does not hear its own
    // answer.
    void Hear(const Listener* sender, const std::vector<std::uint8_t>& bytes, int sentBaud, int lineBaud,
              Clock::time_point start, Clock::time_point end);
    // Serves what `listener` heard up to a silence as one frame, sound or not.
    void Serve(Listener& listener, const std::vector<std::uint8_t>& frame);
    void Send(const Listener& listener, const Delivery& delivery);
    // Writes `bytes` so that each reaches the tool once it has crossed the wire at
    // `baud`; returns when the last one has, or false when stopping. `lastHandedOver` is
    // when the last byte went to the tool: no earlier can the tool have seen it.
    bool WritePaced(const std::vector<std::uint8_t>& bytes, int baud, Clock::time_point& lastHandedOver);
    // The speed traffic is paced at, given the speed the line is set to.
    int PaceBaud(int lineBaud) const;
    // The tool's `sent` bytes, read at `at`: the units hear them, the adapter may echo them.
    void FromTool(const std::vector<std::uint8_t>& sent, Clock::time_point at);
    // A burst of noise on the line, when one is due.
    bool NoiseIfDue();

    std::vector<Listener> listeners_;
    const LineFaults line_;
    LineNoise noise_;                // used by the serving thread only
    Clock::time_point epoch_{};      // the adapter's latency timer runs from here
    Clock::time_point nextBurst_{};  // of noise, when the line plays bursts
    int master_ = -1;
    int baud_ = 0;
    std::string slavePath_;
    std::string link_;
    bool pulled_ = false;
    std::string pulledLink_;  // where the adapter comes back
    Wakeup stop_;
    std::thread thread_;
};

}  // namespace kalvio::sim
