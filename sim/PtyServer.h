#pragma once
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "Faults.h"
#include "Service.h"
#include "Wakeup.h"

namespace kalvio::sim {

// A Modbus RTU slave on the master side of a pseudo-terminal: the tool opens the
// slave side like a serial port.
class PtyServer {
public:
    explicit PtyServer(Service& service) : service_(service) {}
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Opens the pseudo-terminal and starts serving; `link`, when given, becomes a
    // symlink to the slave side (an existing symlink there is replaced, anything else
    // is left alone and refused). `baud` > 0 paces traffic at that line speed.
    bool Start(const std::string& link, int baud, std::string& error);
    void Stop();

    const std::string& SlavePath() const { return slavePath_; }

private:
    void Run();
    // Serves every complete frame at the front of `pending`; drops what cannot be one.
    void ServeFrames(std::vector<std::uint8_t>& pending, bool silence);
    void Send(const Delivery& delivery, std::size_t requestSize);
    void WritePaced(const std::vector<std::uint8_t>& bytes);
    std::chrono::microseconds WireTime(std::size_t bytes) const;

    Service& service_;
    int master_ = -1;
    int baud_ = 0;
    std::string slavePath_;
    std::string link_;
    Wakeup stop_;
    std::thread thread_;
};

}  // namespace kalvio::sim
