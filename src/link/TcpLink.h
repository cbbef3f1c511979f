#pragma once
#include <chrono>
#include <string>

#include "link/Connect1.h"
#include "link/ConnectionSettings.h"
#include "platform/TcpClient.h"

namespace kalvio::link {

// Modbus TCP client to an indicator unit: one connection, one attempt per exchange.
class CTcpLink : public CConnect {
public:
    CTcpLink() = default;

    int Open();
    int Close() override;
    int ReopenDelay() override { return 10; }
    int IsOpen() override { return socket_.IsOpen() ? 1 : 0; }
    int DeviceMode() override { return deviceMode_; }
    // Builds one request and sends it in one send call; non-zero when that succeeded.
    virtual int SendRequest(std::uint8_t function, int first, int count, const std::uint16_t* values = nullptr);

    static constexpr std::chrono::milliseconds kConnectTimeout{3000};
    static constexpr std::chrono::milliseconds kReceiveTimeout{2000};

protected:
    void OpenIfClosed(PendingMessages& messages) override;
    bool ReadUnderLock(int first, int count, FrameBuffer& reply, PendingMessages& messages) override;
    bool WriteUnderLock(int first, int count, const std::uint16_t* values, PendingMessages& messages) override;

private:
    bool Connect(PendingMessages& messages);
    // Collects one reply, header dropped, into `buffer` from offset 0. Returns the
    // bytes placed, 0 when the peer closed, -1 on error or time-out.
    long ReceiveReply(FrameBuffer& buffer);

    kalvio::platform::TcpClient socket_;
    TcpLinkSettings settings_;
    int deviceMode_ = 0;
};

}  // namespace kalvio::link
