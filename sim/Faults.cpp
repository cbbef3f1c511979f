/*
 * Turns the words of a fault command into a Fault, picks the faults that act on a given reply, and
 * distorts the finished frame accordingly. ParseFault checks words and bounds, FaultSet keeps the
 * result and counts replies in NextReply, and Shape takes the faults due and yields the pieces to
 * send with their delays. Exception faults pass through Shape without effect, so whoever builds
 * the reply has to act on them before it is framed.
 */
#include "Faults.h"

#include <algorithm>
#include <sstream>

#include "Pdu.h"
#include "TcpFraming.h"
#include "Wire.h"
#include "Words.h"

namespace kalvio::sim {

namespace {

struct KindName {
    FaultKind kind;
    const char* name;
    int values;  // numbers after the name
};
constexpr KindName kKinds[] = {
    {FaultKind::Silent, "silent", 0},   {FaultKind::BadCrc, "badcrc", 0}, {FaultKind::Exception, "exception", 1},
    {FaultKind::Slow, "slow", 1},       {FaultKind::Split, "split", 2},   {FaultKind::WrongAddress, "wrongaddr", 1},
    {FaultKind::Garbage, "garbage", 1}, {FaultKind::Drop, "drop", 0},     {FaultKind::Hold, "hold", 0},
};

// A kind without a row in kKinds would pass for the first one, "silent", so a new kind needs its
// row there.
const KindName& Info(FaultKind kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind) return k;
    return kKinds[0];
}

// Bounds that keep a fault meaningful and the simulator responsive.
bool InRange(FaultKind kind, long value) {
    switch (kind) {
        case FaultKind::Exception: return value >= 1 && value <= 255;
        case FaultKind::Slow: return value >= 0 && value <= 60000;
        case FaultKind::Split: return value >= 2 && value <= 256;
        case FaultKind::WrongAddress: return value >= 0 && value <= 255;
        case FaultKind::Garbage: return value >= 1 && value <= 256;
        default: return true;
    }
}

// A linear congruential step modulo 2^32, so the unsigned overflow is wanted. The top byte is used
// because the low bits of such a generator repeat after short periods. Equal seeds give equal
// bytes.
std::uint32_t NextRandom(std::uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 24;
}

}  // namespace

void FaultSet::Set(const Fault& fault) {
    Clear(fault.kind);
    faults_.push_back(fault);
}

void FaultSet::Clear(FaultKind kind) {
    faults_.erase(std::remove_if(faults_.begin(), faults_.end(), [&](const Fault& f) { return f.kind == kind; }),
                  faults_.end());
}

namespace {

bool Concerns(const Fault& f, const Request* request) {
    if (f.onRegister < 0 || !request) return true;
    // Only the start of the request counts: a fault on register 22 stays idle for a write that
    // begins at 21 and covers 22.
    if (request->first != f.onRegister) return false;
    if (f.writesOnly) return request->IsWrite();
    return f.onValue < 0 || (request->IsWrite() && !request->values.empty() && request->values[0] == f.onValue);
}

}  // namespace

std::vector<Fault> FaultSet::NextReply(const Request* request) {
    // One count serves all faults of the unit, and Set does not restart it: after 4 replies, a new
    // "every 3" first acts on number 6, the second from then. `every` must not be 0, as it divides
    // the count.
    ++replies_;
    std::vector<Fault> acting;
    for (const auto& f : faults_)
        if (replies_ % static_cast<unsigned long>(f.every) == 0 && Concerns(f, request)) acting.push_back(f);
    return acting;
}

std::string FaultSet::Describe() const {
    if (faults_.empty()) return "none";
    std::string out;
    for (const auto& f : faults_) out += (out.empty() ? "" : ", ") + sim::Describe(f);
    return out;
}

bool ParseFaultKind(const std::string& word, FaultKind& kind) {
    for (const auto& k : kKinds)
        if (word == k.name) {
            kind = k.kind;
            return true;
        }
    return false;
}

bool ParseFault(const std::vector<std::string>& words, Fault& fault, std::string& error) {
    const std::string usage =
        "fault: silent | badcrc | exception CODE | slow MS | split PIECES GAP_MS | wrongaddr ADDRESS | "
        "garbage BYTES | drop | hold, then optionally: on REG [VALUE | write], every N";
    Fault f;
    if (words.empty() || !ParseFaultKind(words[0], f.kind)) {
        error = usage;
        return false;
    }
    const int values = Info(f.kind).values;
    std::size_t at = 1;
    long numbers[2] = {0, 0};
    for (int i = 0; i < values; ++i, ++at)
        if (at >= words.size() || !ParseInt(words[at], numbers[i])) {
            error = usage;
            return false;
        }
    // Checked before narrowing, so that no large number wraps into a small one.
    if (!InRange(f.kind, numbers[0]) || numbers[1] < 0 || numbers[1] > 10000) {
        error = usage;
        return false;
    }
    f.value = static_cast<int>(numbers[0]);
    f.gapMs = static_cast<int>(numbers[1]);
    if (at < words.size() && words[at] == "on") {
        long reg = -1, value = -1;
        // The word after the register belongs to "on" unless it is "every". In "exception 2 on 22
        // write every 3", `at` stands at 2 and moves by three to 5, where "every" is expected.
        const bool withValue = at + 2 < words.size() && words[at + 2] != "every";
        f.writesOnly = withValue && words[at + 2] == "write";
        if (at + 1 >= words.size() || !ParseInt(words[at + 1], reg) || reg < 0 || reg > 65535 ||
            (withValue && !f.writesOnly && (!ParseInt(words[at + 2], value) || value < 0 || value > 65535))) {
            error = "on: a register 0..65535 and optionally a value 0..65535 or \"write\"";
            return false;
        }
        f.onRegister = static_cast<int>(reg);
        f.onValue = static_cast<int>(value);
        at += withValue ? 3 : 2;
    }
    // Exactly two words must be left, so anything after "every N" stays unconsumed and fails the
    // size check below.
    if (at + 2 == words.size() && words[at] == "every") {
        long every = 0;
        if (!ParseInt(words[at + 1], every) || every < 1 || every > 1000000) {
            error = "every: a count of 1 or more";
            return false;
        }
        f.every = static_cast<int>(every);
        at += 2;
    }
    if (at != words.size()) {
        error = usage;
        return false;
    }
    // Written only after every check has passed, so a failed parse leaves the caller's fault as it
    // was.
    fault = f;
    return true;
}

// Writes the words in the order ParseFault reads them, so the text can be parsed back. "every 1"
// is the default and left out.
std::string Describe(const Fault& f) {
    std::ostringstream out;
    out << Info(f.kind).name;
    if (Info(f.kind).values >= 1) out << " " << f.value;
    if (Info(f.kind).values >= 2) out << " " << f.gapMs;
    if (f.onRegister >= 0) out << " on " << f.onRegister;
    if (f.onValue >= 0) out << " " << f.onValue;
    if (f.writesOnly) out << " write";
    if (f.every > 1) out << " every " << f.every;
    return out.str();
}

Delivery Shape(std::vector<std::uint8_t> reply, const std::vector<Fault>& faults, bool rtu, std::uint32_t& seed) {
    Delivery d;
    int pieces = 1;
    for (const auto& f : faults) {
        switch (f.kind) {
            case FaultKind::Silent: d.answer = false; break;
            case FaultKind::Drop:
                d.answer = false;
                d.drop = !rtu;
                break;
            case FaultKind::Hold:
                d.answer = false;
                d.hold = !rtu;
                break;
            case FaultKind::Slow: d.delayMs = f.value; break;
            case FaultKind::Split:
                pieces = f.value;
                d.gapMs = f.gapMs;
                break;
            default: break;  // these change the bytes, below
        }
    }
    if (!d.answer) return d;
    for (const auto& f : faults) {
        if (f.kind != FaultKind::WrongAddress || reply.size() < (rtu ? 4 : kMbapSize)) continue;
        reply[rtu ? 0 : kMbapSize - 1] = static_cast<std::uint8_t>(f.value);
        // A well-formed reply, only from another unit.
        if (rtu) PutCrc(reply.data(), reply.size() - 2);
    }
    // This has to follow the address change: PutCrc there would repair a CRC spoiled earlier.
    for (const auto& f : faults) {
        if (f.kind == FaultKind::BadCrc && rtu && reply.size() >= 2) reply.back() ^= 0x5A;
        if (f.kind == FaultKind::Garbage) {
            reply.resize(static_cast<std::size_t>(f.value));
            for (auto& b : reply) b = static_cast<std::uint8_t>(NextRandom(seed));
        }
    }
    // There are never more pieces than bytes, and the piece size is rounded up: 8 bytes in 3 go
    // out as 3, 3 and 2, while 5 bytes in 4 go out as 2, 2 and 1, so the number asked for is an
    // upper limit. An empty reply gives n = 0, which must not become a divisor, and yields no
    // pieces.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(pieces), reply.size());
    const std::size_t size = n > 0 ? (reply.size() + n - 1) / n : 0;
    for (std::size_t at = 0; at < reply.size(); at += size)
        d.pieces.emplace_back(reply.begin() + at, reply.begin() + std::min(reply.size(), at + size));
    return d;
}

}  // namespace kalvio::sim
