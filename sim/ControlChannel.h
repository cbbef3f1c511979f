#pragma once
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Wakeup.h"

namespace kalvio::sim {

// Feeds control lines to `run` from a Unix-domain socket (any number of clients, one
// reply per line) and, when asked, from stdin (replies on stdout).
class ControlChannel {
public:
    using Runner = std::function<std::string(const std::string&)>;

    explicit ControlChannel(Runner run) : run_(std::move(run)) {}
    ~ControlChannel();
    ControlChannel(const ControlChannel&) = delete;
    ControlChannel& operator=(const ControlChannel&) = delete;

    // Listens at `path` (an existing socket there is replaced); false with `error` set.
    bool ListenAt(const std::string& path, std::string& error);
    void ReadStdin();
    void Stop();

private:
    void AcceptLoop();
    void ServeClient(int fd);
    void StdinLoop();

    Runner run_;
    std::string path_;
    int listener_ = -1;
    Wakeup stop_;
    std::vector<std::thread> threads_;
};

}  // namespace kalvio::sim
