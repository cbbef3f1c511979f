// kalvio-poll-period: how often a tool polled a simulated unit, from the unit's log.
//   kalvio-poll-period <unit log>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "PollPeriod.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <unit log>\n", argv[0]);
        return 2;
    }
    std::ifstream log(argv[1]);
    if (!log) {
        std::fprintf(stderr, "kalvio-poll-period: cannot read %s\n", argv[1]);
        return 1;
    }
    const auto period = kalvio::sim::MeasurePollPeriod(log);
    if (!period) {
        std::fprintf(stderr, "kalvio-poll-period: %s holds fewer than two polls\n", argv[1]);
        return 1;
    }
    std::printf("%.0f ms (median of %zu periods; request %s)\n", std::round(period->milliseconds), period->gaps,
                period->request.c_str());
    return 0;
}
