// Any bytes a master may send: the simulator must split, parse and answer them without
// crashing, over either transport, as a sensor or an indicator unit.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/RtuFraming.h"
#include "sim/Simulator.h"
#include "sim/TcpFraming.h"
#include "sim/Wire.h"

using kalvio::sim::Simulator;

namespace {

void FeedRtu(Simulator& sim, std::vector<std::uint8_t> bytes, bool sealCrc) {
    // Sealed input carries a sound CRC, so the fuzzer reaches the units behind the parser.
    if (sealCrc && bytes.size() >= 2 && bytes.size() <= 254) {
        const std::size_t n = bytes.size();
        bytes.resize(n + 2);
        kalvio::sim::PutCrc(bytes.data(), n);
    }
    // One burst of bytes and then the line falls silent: one frame, sound or not.
    if (kalvio::sim::RtuFrameSound(bytes.data(), bytes.size())) sim.ServeRtu(bytes, "fuzz");
}

void FeedTcp(Simulator& sim, std::vector<std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const auto size = kalvio::sim::TcpRequestSize(bytes.data(), bytes.size());
        if (size.kind != kalvio::sim::TcpFrameSize::Complete) break;
        std::vector<std::uint8_t> frame(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size.length));
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size.length));
        sim.ServeTcp(frame, "fuzz");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto sensor = Simulator::Sensor(1);
    static auto indicator = Simulator::Indicator({1, 5, 7, 9});
    if (size == 0) return 0;
    Simulator& sim = (data[0] & 1) ? *sensor : *indicator;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    if (data[0] & 2)
        FeedTcp(sim, std::move(bytes));
    else
        FeedRtu(sim, std::move(bytes), (data[0] & 4) != 0);
    if (data[0] & 8) sim.Log().Clear();
    return 0;
}
