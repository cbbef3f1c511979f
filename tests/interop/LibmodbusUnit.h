/*
 * Answers Modbus requests on a thread of its own from a table of 1400 holding registers. Fill the
 * table through Register, then call Serve once. The destructor stops and joins the thread before
 * it frees the table and the context, which the object takes over from its creator.
 */
#pragma once
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <modbus.h>
#include <thread>
#include <unistd.h>

namespace kalvio::test {

// A libmodbus server answering for one unit from a register table until stopped.
class LibmodbusUnit {
public:
    explicit LibmodbusUnit(modbus_t* ctx, int unit = 1) : ctx_(ctx), map_(modbus_mapping_new(0, 0, 1400, 0)) {
        modbus_set_slave(ctx_, unit);
        // Waits at most 20 ms for a request, so the loop soon notices stop_.
        modbus_set_indication_timeout(ctx_, 0, 20000);
    }
    ~LibmodbusUnit() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        modbus_mapping_free(map_);
        modbus_close(ctx_);
        modbus_free(ctx_);
    }
    // n runs from 0 to 1399.
    std::uint16_t& Register(int n) { return map_->tab_registers[n]; }

    void Serve(int listener = -1) {
        thread_ = std::thread([this, listener] {
            if (listener >= 0) {
                int fd = listener;
                modbus_tcp_accept(ctx_, &fd);
                ::close(listener);
            }
            std::uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
            while (!stop_) {
                const int n = modbus_receive(ctx_, query);
                if (n > 0) modbus_reply(ctx_, query, n, map_);
                // A timeout just leads to the next look at stop_. Other errors end a TCP session,
                // while a serial line goes on listening.
                if (n < 0 && errno != ETIMEDOUT && listener >= 0) break;
            }
        });
    }

private:
    modbus_t* ctx_;
    modbus_mapping_t* map_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace kalvio::test
