#pragma once
#include <atomic>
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
    // Waits for an exchange under way, so a receive never loses its socket mid-way.
    int Close() override;
    int ReopenDelay() override { return 10; }
    int IsOpen() override { return socketHeld_ ? 1 : 0; }
    int ReadTenRegisters(int first, std::uint16_t words[10]) override { return ReadTenThroughLink(first, words); }
    // Builds one request and sends it in one send call; non-zero when that succeeded.
    virtual int SendRequest(std::uint8_t function, int first, int count, const std::uint16_t* values = nullptr);

    static constexpr std::chrono::milliseconds kConnectTimeout{3000};
    static constexpr std::chrono::milliseconds kReceiveTimeout{2000};

protected:
    void OpenIfClosed(PendingMessages& messages) override;
    Outcome ReadUnderLock(int first, int count, FrameBuffer& reply) override;
    Outcome WriteUnderLock(int first, int count, const std::uint16_t* values) override;
    bool ReportsReadFailures() const override { return false; }

private:
    // What arrived for one request, header dropped.
    struct Receipt {
        long placed = -1;    // bytes placed in the buffer; 0 when the peer closed, -1 on error or time-out
        bool whole = false;  // all the bytes its header announced arrived
    };

    bool Connect(PendingMessages& messages);
    bool ConnectSocket();
    // Makes sure nothing but the reply to the next request can be read as its reply.
    void Resync();
    Outcome Exchange(std::uint8_t function, int first, int count, const std::uint16_t* values,
                     std::chrono::milliseconds wait, FrameBuffer& reply);
    Receipt ReceiveReply(FrameBuffer& buffer);

    kalvio::platform::TcpClient socket_;
    // Set by an open attempt, also a failed one: such a link counts as open until Close.
    // Read without the lock by IsOpen.
    std::atomic<bool> socketHeld_ = false;
    // The last request went out and no whole reply answered it: its reply may still
    // arrive, and the transaction id, fixed at 0, cannot tell it from a later one.
    bool outOfStep_ = false;
    TcpLinkSettings settings_;
};

}  // namespace kalvio::link
