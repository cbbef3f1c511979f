// The simulator's capacity: requests answered per second over loopback TCP from several
// clients at once, and the memory an indicator unit with 21 sensor units takes.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <malloc.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "link/Frame.h"
#include "link/TcpFrame.h"
#include "model/IndicatorMap.h"
#include "sim/Simulator.h"

using namespace kalvio::link;

using kalvio::sim::Simulator;
namespace ind = kalvio::model::indicator;

namespace {

// All 21 units configured, as the default settings leave an indicator unit.
std::vector<int> TwentyUnits() { return {ind::kDefaultEntryIds.begin(), ind::kDefaultEntryIds.end() - 1}; }

Simulator& SharedIndicator() {
    static auto sim = [] {
        auto s = Simulator::Indicator(TwentyUnits());
        s->StartTcp("127.0.0.1:0");
        return s;
    }();
    return *sim;
}

int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<std::uint16_t>(port));
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) return -1;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// One client polling the records of all 21 entries, request after request, as the
// indicator console's first read of a cycle does.
void BM_TcpPollRequests(benchmark::State& state) {
    const int fd = Connect(SharedIndicator().TcpPort());
    if (fd < 0) {
        state.SkipWithError("cannot connect");
        return;
    }
    FrameBuffer request{};
    const std::size_t length = BuildTcpRequest(request, kReadHoldingRegisters, 1, ind::kRecordFirst, 77, nullptr);
    std::uint8_t reply[512];
    const std::size_t expected = 6 + 3 + 2 * 77;
    for (auto _ : state) {
        if (::send(fd, request.data(), length, MSG_NOSIGNAL) != static_cast<ssize_t>(length)) {
            state.SkipWithError("send failed");
            break;
        }
        std::size_t got = 0;
        while (got < expected) {
            const ssize_t n = ::recv(fd, reply + got, sizeof reply - got, 0);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got != expected) {
            state.SkipWithError("short reply");
            break;
        }
    }
    ::close(fd);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TcpPollRequests)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();

// Heap taken by an indicator unit with 20 sensor units and the new unit at 25.
void BM_IndicatorMemory(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto sim = Simulator::Indicator(TwentyUnits());
        bytes = mallinfo2().uordblks - before;
        benchmark::DoNotOptimize(sim);
    }
    state.counters["heap_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_IndicatorMemory)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
