/*
 * Works out a tool's polling period from a unit's traffic log. One pass collects the times of
 * received entries equal to the first, and the median of the gaps between them is the result.
 */
#include "PollPeriod.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace kalvio::sim {

std::optional<PollPeriod> MeasurePollPeriod(std::istream& log) {
    PollPeriod period;
    std::vector<double> receipts;
    std::string line;
    while (std::getline(log, line)) {
        std::istringstream words(line);
        double seconds = 0;
        std::string channel, direction, bytes;
        if (!(words >> seconds >> channel >> direction) || direction != "rx") continue;
        std::getline(words >> std::ws, bytes);
        if (period.request.empty()) period.request = bytes;
        if (bytes == period.request) receipts.push_back(seconds);
    }
    if (receipts.size() < 2) return std::nullopt;
    std::vector<double> gaps;
    for (std::size_t i = 1; i < receipts.size(); ++i) gaps.push_back(receipts[i] - receipts[i - 1]);
    // Picks the lower middle: index 1 of 4 gaps, index 2 of 5. nth_element puts just that element
    // in its sorted place, which is enough.
    const auto middle = gaps.begin() + static_cast<std::ptrdiff_t>((gaps.size() - 1) / 2);
    std::nth_element(gaps.begin(), middle, gaps.end());
    period.gaps = gaps.size();
    period.milliseconds = *middle * 1000.0;
    return period;
}

}  // namespace kalvio::sim
