#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Faults a simulated unit shows on demand, and how they shape one reply.
namespace kalvio::sim {

enum class FaultKind {
    Silent,        // no answer
    BadCrc,        // the CRC of the reply is wrong (serial line only)
    Exception,     // an exception reply with the given code
    Slow,          // the reply leaves after the given delay
    Split,         // the reply goes out in pieces with gaps between
    WrongAddress,  // the reply carries another unit address
    Garbage,       // random bytes instead of the reply
    Drop,          // the TCP connection is closed (no answer on a serial line)
    Hold,          // the TCP connection stays open and is never answered again
};

struct Fault {
    FaultKind kind = FaultKind::Silent;
    int value = 0;  // code, delay in ms, pieces, address or byte count
    int gapMs = 0;  // Split: pause between pieces
    int every = 1;  // acts on every n-th reply
    // Only on requests whose first register is this one (-1: on every request), and
    // when `onValue` is not -1, only on writes whose first value it is: a stored write
    // can then fail at its block or at its store. `writesOnly` narrows it to writes of
    // any value: a unit that refuses one block it is sent and still answers its reads.
    int onRegister = -1;
    int onValue = -1;
    bool writesOnly = false;
};

struct Request;

// The faults active on one unit, at most one of each kind.
class FaultSet {
public:
    void Set(const Fault& fault);
    void Clear() { faults_.clear(); }
    void Clear(FaultKind kind);
    bool Empty() const { return faults_.empty(); }
    const std::vector<Fault>& All() const { return faults_; }

    // The faults that act on the reply to `request` (any request when null); counts the reply.
    std::vector<Fault> NextReply(const Request* request = nullptr);

    std::string Describe() const;

private:
    std::vector<Fault> faults_;
    unsigned long replies_ = 0;
};

// Parses "silent", "badcrc", "exception CODE", "slow MS", "split PIECES GAP_MS",
// "wrongaddr ADDRESS", "garbage BYTES", "drop", "hold", each optionally followed by
// "on REG [VALUE | write]" and then "every N". False with `error` set otherwise.
bool ParseFault(const std::vector<std::string>& words, Fault& fault, std::string& error);
bool ParseFaultKind(const std::string& word, FaultKind& kind);
std::string Describe(const Fault& fault);

// How the faults shape one reply on the wire.
struct Delivery {
    bool answer = true;  // false: nothing is sent
    bool drop = false;   // close the connection instead
    bool hold = false;   // never answer this connection again
    int delayMs = 0;     // before the first byte
    std::vector<std::vector<std::uint8_t>> pieces;
    int gapMs = 0;  // between pieces
};

// `reply` is a whole frame; `rtu` tells where the address byte and the CRC lie.
Delivery Shape(std::vector<std::uint8_t> reply, const std::vector<Fault>& faults, bool rtu, std::uint32_t& seed);

}  // namespace kalvio::sim
