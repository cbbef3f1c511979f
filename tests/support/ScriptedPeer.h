#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Bytes.h"
#include "PtyPair.h"

namespace kalvio::test {

// What a scripted unit does with one request.
struct PeerReply {
    std::vector<Bytes> segments;         // written one after another, with a short gap between
    bool close = false;                  // then drop the line (TCP: the connection; serial: the master side)
    std::chrono::milliseconds delay{0};  // before the first segment; the unit serves nothing meanwhile

    static PeerReply None() { return {}; }
    static PeerReply Of(Bytes bytes) { return {{std::move(bytes)}, false}; }
    static PeerReply Late(Bytes bytes, std::chrono::milliseconds delay) { return {{std::move(bytes)}, false, delay}; }
};

// Returns the reply to one request (without framing bytes of its own transport).
using Responder = std::function<PeerReply(const Bytes& request)>;

// A unit played by the test behind common bookkeeping: every whole request it saw, and
// how many byte runs did not parse as a request (interleaved or damaged frames).
class ScriptedPeer {
public:
    virtual ~ScriptedPeer() = default;
    std::vector<Bytes> Requests() const;
    int Garbled() const { return garbled_; }
    void SetResponder(Responder responder);

protected:
    PeerReply Answer(const Bytes& request);
    void CountGarbled() { ++garbled_; }
    std::atomic<bool> stop_{false};

private:
    mutable std::mutex mutex_;
    std::vector<Bytes> requests_;
    Responder responder_;
    std::atomic<int> garbled_{0};
};

// A Modbus RTU unit on the master side of a pseudo-terminal; the link opens Path().
class ScriptedRtuPeer : public ScriptedPeer {
public:
    explicit ScriptedRtuPeer(Responder responder);
    ~ScriptedRtuPeer() override;
    const std::string& Path() const { return pty_.SlavePath(); }
    // Pulls the line: the master side closes, as when a USB adapter is removed.
    void Unplug();

private:
    void Serve();
    PtyPair pty_;
    std::thread thread_;
};

// A Modbus TCP unit on an ephemeral loopback port. Requests are recorded with their
// 6-byte header; the responder's segments are sent as they are (header included).
class ScriptedTcpPeer : public ScriptedPeer {
public:
    explicit ScriptedTcpPeer(Responder responder);
    ~ScriptedTcpPeer() override;
    int Port() const { return port_; }
    // Stops listening, so a later connect is refused.
    void StopListening();

private:
    void Serve();
    void ServeConnection(int fd);
    std::atomic<int> listener_{-1};
    int port_ = 0;
    std::thread thread_;
};

}  // namespace kalvio::test
