#pragma once
#include <chrono>
#include <string>

namespace kalvio::link {

class PendingMessages;

// What the engineer tells the serial link about the line it runs on. Each is off by
// default, and off the link sends and waits exactly as it always has.
struct LineOptions {
    // The read's bound when not a single byte arrives: the link's own, 2 × 1023 + 10 ms.
    static constexpr int kDefaultReplyTimeoutMs = 2056;
    static constexpr int kLeastReplyTimeoutMs = 100;
    static constexpr int kMostReplyTimeoutMs = 10000;

    bool adapterEcho = false;  // drop the adapter's copy of each request
    int replyTimeoutMs = kDefaultReplyTimeoutMs;
    bool repeatAfterSilence = false;  // send a request once more when nothing came back
    bool rs485Direction = false;      // ask the driver to switch the transceiver with RTS

    bool operator==(const LineOptions&) const = default;
};

// The names the options are stored under, beside the connection values.
namespace line_option_names {
inline constexpr const char* kAdapterEcho = "AdapterEcho";
inline constexpr const char* kReplyTimeout = "ReplyTimeout";
inline constexpr const char* kRepeatAfterSilence = "RepeatAfterSilence";
inline constexpr const char* kRs485Direction = "Rs485Direction";
}  // namespace line_option_names

// A missing or unreadable value is the option's default; a time-out outside its range
// is clamped into it, one without digits is the default.
LineOptions LoadLineOptions();
// Stores the options; nothing is written when they are what is stored already, so a
// settings file that never had them keeps its contents while they stay off.
void SaveLineOptions(const LineOptions& options, PendingMessages& messages);

}  // namespace kalvio::link
