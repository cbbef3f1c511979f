#pragma once
#include <string>

#include "link/Connect1.h"
#include "link/ConnectionSettings.h"
#include "platform/SerialPort.h"

namespace kalvio::link {

// Modbus RTU master on a serial line: fixed waits, validated replies, a few attempts.
class CComPort : public CConnect {
public:
    CComPort() = default;

    int Open();
    int Close() override;
    int ReopenDelay() override { return 2; }
    int IsOpen() override { return handleHeld_ ? 1 : 0; }
    int DeviceMode() override { return deviceMode_; }
    void SetDeviceMode(int mode) { deviceMode_ = mode; }

    static constexpr int kReadAttempts = 4;
    static constexpr int kWriteAttempts = 5;

protected:
    void OpenIfClosed(PendingMessages& messages) override;
    bool ReadUnderLock(int first, int count, FrameBuffer& reply, PendingMessages& messages) override;
    bool WriteUnderLock(int first, int count, const std::uint16_t* values, PendingMessages& messages) override;

private:
    bool OpenPort(PendingMessages& messages);
    void SendFrame(const FrameBuffer& frame, std::size_t length);
    // Bytes read into bytes 0..1022, or -1 when the port failed.
    long ReadReply(FrameBuffer& buffer);

    kalvio::platform::SerialPort port_;
    // Set after an open attempt, also a failed one: such a link counts as open and its
    // exchanges fail until Close.
    bool handleHeld_ = false;
    SerialLinkSettings settings_;
    int deviceMode_ = 0;
};

}  // namespace kalvio::link
