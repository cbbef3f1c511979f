#pragma once
#include <atomic>
#include <chrono>
#include <string>

#include "link/Connect1.h"
#include "link/ConnectionSettings.h"
#include "link/LineOptions.h"
#include "platform/SerialPort.h"

namespace kalvio::link {

// Modbus RTU master on a serial line: fixed waits, validated replies, a few attempts.
class CComPort : public CConnect {
public:
    CComPort() = default;

    int Open();
    // Waits for an exchange under way, so a read never loses its port mid-way.
    int Close() override;
    int ReopenDelay() override { return 2; }
    int IsOpen() override { return handleHeld_ ? 1 : 0; }
    int DeviceMode() override { return deviceMode_; }
    int ReadTenRegisters(int first, std::uint16_t words[10]) override { return ReadTenThroughLink(first, words); }
    bool PortLost(PortPlace& where) override;
    void SetDeviceMode(int mode) { deviceMode_ = mode; }

    static constexpr int kReadAttempts = 4;
    static constexpr int kWriteAttempts = 5;

protected:
    void OpenIfClosed(PendingMessages& messages) override;
    Outcome ReadUnderLock(int first, int count, FrameBuffer& reply) override;
    Outcome WriteUnderLock(int first, int count, const std::uint16_t* values) override;

private:
    // Whether the bytes read (`received` of them) are a valid reply to a request for
    // `count` registers.
    using ReplyCheck = bool (*)(FrameBuffer& reply, int count, std::size_t received);

    bool OpenPort(PendingMessages& messages);
    // The read's time-outs: the link's own, or the engineer's bound for the first byte.
    kalvio::platform::SerialTimeouts ReplyTimeouts() const;
    // Sends `request` once and reads what comes back, without the adapter's echo when
    // the line has one; returns the count read, 0 for nothing, as the port's Read does.
    long SendAndRead(const FrameBuffer& request, std::size_t length, std::chrono::milliseconds wait,
                     FrameBuffer& reply);
    // Lets a reply still on its way after a failed exchange arrive and drops it, so it is
    // never taken for the next request's.
    void DrainLateReply();
    // The port failed mid-exchange: it is closed at once, so the system can give the
    // adapter back under the same name, and stays closed until it is listed again.
    Outcome LosePort();
    // Sends `request` and reads the reply, again while the unit answers with bytes that
    // do not pass `valid`, up to `attempts` times.
    Outcome Exchange(const FrameBuffer& request, std::size_t length, int attempts, std::chrono::milliseconds wait,
                     FrameBuffer& reply, ReplyCheck valid, int count);

    kalvio::platform::SerialPort port_;
    // Set after an open attempt, also a failed one: such a link counts as open and its
    // exchanges fail until Close. Read without the lock by IsOpen.
    std::atomic<bool> handleHeld_ = false;
    SerialLinkSettings settings_;
    LineOptions options_;  // as the port was opened with them
    // Whether the last exchange ended without the line falling silent behind a reply.
    bool lineUnsettled_ = false;
    // Where the port was opened, and whether it was lost since; under the lock.
    PortPlace portPlace_;
    bool lost_ = false;
    std::atomic<int> deviceMode_ = 0;
};

}  // namespace kalvio::link
