#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ModbusReplies.h"
#include "RecordingMessageSink.h"
#include "RecordingSleeper.h"
#include "Seen.h"
#include "ScriptedPeer.h"
#include "LinkSettings.h"
#include "link/Connect1.h"

namespace kalvio::test {

// How a scripted unit misbehaves for requests touching one register.
enum class Misbehaviour { BadCrc, Exception, Silent };

// A register bank that answers functions 3 and 16 like a unit, except where told to
// misbehave. Serves both transports through the request parser that fits.
class RegisterBank {
public:
    explicit RegisterBank(bool tcp = false) : tcp_(tcp) {}

    void Set(int reg, std::uint16_t value) {
        std::lock_guard lock(mutex_);
        registers_[reg] = value;
    }
    std::uint16_t Get(int reg) const {
        std::lock_guard lock(mutex_);
        auto it = registers_.find(reg);
        return it == registers_.end() ? 0 : it->second;
    }
    // Requests whose first register is `reg` get this treatment (for `times` requests, -1 always).
    void Misbehave(int reg, Misbehaviour how, int times = -1) {
        MisbehaveWhen([reg](const RtuRequest& r) { return r.first == reg; }, how, times);
    }
    void MisbehaveWhen(std::function<bool(const RtuRequest&)> matches, Misbehaviour how, int times = -1) {
        std::lock_guard lock(mutex_);
        faults_.push_back({std::move(matches), how, times});
    }

    Responder AsResponder() {
        return [this](const Bytes& request) { return Answer(request); };
    }

private:
    PeerReply Answer(const Bytes& request) {
        std::lock_guard lock(mutex_);
        const RtuRequest r = tcp_ ? ParseTcp(request) : ParseRtu(request);
        auto fault =
            std::find_if(faults_.begin(), faults_.end(), [&](const Fault& f) { return f.times != 0 && f.matches(r); });
        if (fault != faults_.end()) {
            if (fault->times > 0) --fault->times;
            switch (fault->how) {
                case Misbehaviour::Silent: return PeerReply::None();
                case Misbehaviour::Exception:
                    return PeerReply::Of(tcp_ ? TcpReply({r.unit, static_cast<std::uint8_t>(r.function | 0x80), 2})
                                              : RtuException(r.unit, r.function, 2));
                case Misbehaviour::BadCrc: {
                    Bytes good = Reply(r, request);
                    if (!tcp_) good.back() ^= 0x5A;
                    return PeerReply::Of(good);
                }
            }
        }
        if (r.function == 16)
            for (int i = 0; i < static_cast<int>(r.values.size()); ++i) registers_[r.first + i] = r.values[i];
        return PeerReply::Of(Reply(r, request));
    }

    Bytes Reply(const RtuRequest& r, const Bytes& request) const {
        if (r.function == 16) {
            return tcp_ ? TcpReply(Bytes(request.begin() + 6, request.begin() + 12)) : RtuWriteEcho(request);
        }
        std::vector<std::uint16_t> values;
        for (int i = 0; i < r.count; ++i) {
            auto it = registers_.find(r.first + i);
            values.push_back(it == registers_.end() ? 0 : it->second);
        }
        return tcp_ ? TcpReadReply(r.unit, values) : RtuReadReply(r.unit, values);
    }

    bool tcp_;
    mutable std::mutex mutex_;
    std::map<int, std::uint16_t> registers_;
    struct Fault {
        std::function<bool(const RtuRequest&)> matches;
        Misbehaviour how;
        int times;
    };
    std::vector<Fault> faults_;
};

inline std::vector<Seen> Traffic(const ScriptedPeer& peer, bool tcp = false) {
    std::vector<Seen> out;
    for (const auto& request : peer.Requests()) {
        const RtuRequest r = tcp ? ParseTcp(request) : ParseRtu(request);
        out.push_back({r.function, r.first, r.count, r.values});
    }
    return out;
}

// Calls Close while another thread's read of register 0 waits for a reply that comes
// 300 ms late: the read must still get its reply, and the link ends closed. Returns
// what Close returned.
inline int CloseWhileAReadWaits(link::CConnect& link, ScriptedPeer& peer, RegisterBank& bank) {
    bank.Set(0, 11);
    peer.SetResponder([&bank](const Bytes& request) {
        PeerReply reply = bank.AsResponder()(request);
        reply.delay = std::chrono::milliseconds(300);
        return reply;
    });
    link::FrameBuffer reply{};
    auto read = std::async(std::launch::async, [&] { return link.ReadRegisters(0, 1, reply); });
    while (peer.Requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int closed = link.Close();
    EXPECT_EQ(read.get(), 1);
    EXPECT_EQ(link::ReplyWord(reply, 0), 11);
    EXPECT_EQ(link.IsOpen(), 0);
    return closed;
}

// A read of 128 and a write of 124 registers cannot be framed: both fail at once, with
// nothing sent and nothing waited for.
inline void ExpectUnframeableRequestsRefused(link::CConnect& link, const ScriptedPeer& peer,
                                             const RecordingSleeper& sleeper) {
    link::FrameBuffer reply{};
    EXPECT_EQ(link.ReadRegisters(0, 128, reply), 0);
    std::vector<std::uint16_t> values(124, 1);
    EXPECT_EQ(link.WriteRegisters(0, 124, values.data()), 0);
    EXPECT_TRUE(peer.Requests().empty());
    EXPECT_TRUE(sleeper.WaitsOfThisThread().empty());
}

}  // namespace kalvio::test
