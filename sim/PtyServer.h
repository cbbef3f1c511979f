#pragma once
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "Faults.h"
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
    explicit PtyServer(const std::vector<LineUnit>& units);
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Opens the pseudo-terminal and starts serving; `link`, when given, becomes a
    // symlink to the slave side (an existing symlink there is replaced, anything else
    // is left alone and refused). `baud` > 0 paces traffic at that line speed, `baud`
    // < 0 at the speed the tool sets on the line.
    bool Start(const std::string& link, int baud, std::string& error);
    void Stop();

    const std::string& SlavePath() const { return slavePath_; }

private:
    void Run();
    struct Listener {
        LineUnit unit;
        std::vector<std::uint8_t> pending;  // what its UART heard and it has not served
        std::chrono::steady_clock::time_point lastHeard{};
    };

    // Serves every complete frame at the front of what `listener` heard; drops what
    // cannot be one.
    void ServeFrames(Listener& listener, bool silence);
    void Send(const Listener& listener, const Delivery& delivery, std::size_t requestSize);
    void WritePaced(const std::vector<std::uint8_t>& bytes, int baud);
    // The speed traffic is paced at, given the speed the line is set to.
    int PaceBaud(int lineBaud) const;

    std::vector<Listener> listeners_;
    int master_ = -1;
    int baud_ = 0;
    std::string slavePath_;
    std::string link_;
    Wakeup stop_;
    std::thread thread_;
};

}  // namespace kalvio::sim
