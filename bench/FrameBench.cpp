// Building a poll request and validating its reply, with the CRC tables built per frame.
#include <benchmark/benchmark.h>

#include "link/Frame.h"
#include "link/SumCRC.h"

using namespace kalvio::link;

namespace {

void BuildPollRequest(benchmark::State& state) {
    FrameBuffer frame{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildReadRequest(frame, 1, 0, 32));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BuildPollRequest);

void ValidatePollReply(benchmark::State& state) {
    FrameBuffer reply{};
    reply[0] = 1;
    reply[1] = 3;
    reply[2] = 64;
    for (int i = 0; i < 64; ++i) reply[3 + i] = static_cast<std::uint8_t>(i * 7);
    const std::uint16_t crc = CSumCRC::Of(reply.data(), 67);
    reply[67] = static_cast<std::uint8_t>(crc >> 8);
    reply[68] = static_cast<std::uint8_t>(crc & 0xFF);
    for (auto _ : state) benchmark::DoNotOptimize(ValidateReadReply(reply, 32, 69));
}
BENCHMARK(ValidatePollReply);

void BuildAndValidate(benchmark::State& state) {
    FrameBuffer request{}, reply{};
    reply[1] = 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildReadRequest(request, 1, 0, 32));
        benchmark::DoNotOptimize(ValidateReadReply(reply, 32, 69));
    }
}
BENCHMARK(BuildAndValidate);

}  // namespace
