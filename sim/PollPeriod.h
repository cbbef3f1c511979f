#pragma once
#include <cstddef>
#include <istream>
#include <optional>
#include <string>

// How often a tool polled a unit, read back from the unit's traffic log (one entry a
// line, as FormatEntry writes it). The first request the unit received is the poll; the
// gaps between its receipts give the period, their median so that a write or a
// reconnection in between does not skew it.
namespace kalvio::sim {

struct PollPeriod {
    std::string request;        // the poll's bytes as the log writes them
    std::size_t gaps = 0;       // how many periods the median is taken over
    double milliseconds = 0.0;  // the median period (the lower middle one of an even count)
};

// Nothing when the log holds fewer than two receipts of its first request.
std::optional<PollPeriod> MeasurePollPeriod(std::istream& log);

}  // namespace kalvio::sim
