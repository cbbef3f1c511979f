// The ring between the links and the monitor: nothing kept while no monitor listens,
// the newest 10 000 frames kept however many come, and a link never held up.
#include <gtest/gtest.h>

#include <thread>

#include "link/TrafficTap.h"

namespace kalvio::test {
namespace {

using link::TrafficFrame;
using link::TrafficTap;

void RecordNumbered(TrafficTap& tap, std::uint32_t n) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                                   static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
    tap.Record(TrafficFrame::Direction::Sent, TrafficFrame::Transport::Rtu, bytes, sizeof bytes);
}

std::uint32_t NumberOf(const TrafficFrame& f) {
    return static_cast<std::uint32_t>(f.bytes[0]) << 24 | f.bytes[1] << 16 | f.bytes[2] << 8 | f.bytes[3];
}

TEST(TrafficTap, KeepsNothingWhileNoMonitorListens) {
    TrafficTap tap;
    RecordNumbered(tap, 1);
    tap.Listen();
    std::uint64_t next = 0;
    EXPECT_TRUE(tap.Take(next).empty());
    RecordNumbered(tap, 2);
    tap.Stop();
    RecordNumbered(tap, 3);
    EXPECT_TRUE(tap.Take(next).empty());
    EXPECT_FALSE(tap.Listening());
}

TEST(TrafficTap, HandsOutEachFrameOnceInOrderAndForgetsWhatWasCleared) {
    TrafficTap tap;
    tap.Listen();
    std::uint64_t next = 0;
    for (std::uint32_t n = 0; n < 3; ++n) RecordNumbered(tap, n);
    const auto first = tap.Take(next);
    ASSERT_EQ(first.size(), 3u);
    for (std::uint32_t n = 0; n < 3; ++n) EXPECT_EQ(NumberOf(first[n]), n);
    RecordNumbered(tap, 3);
    const auto second = tap.Take(next);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(NumberOf(second[0]), 3u);
    RecordNumbered(tap, 4);
    tap.Clear();
    std::uint64_t fromStart = 0;
    EXPECT_TRUE(tap.Take(fromStart).empty());
}

// A burst ten times the ring, from a link thread while the monitor takes now and then:
// the link runs through without waiting for anyone, and no take ever holds more than the
// ring; the frames left are the newest, in order.
TEST(TrafficTap, ABurstOfAHundredThousandFramesKeepsOnlyTheRing) {
    constexpr std::uint32_t kBurst = 100000;
    TrafficTap tap;
    tap.Listen();
    std::thread link([&] {
        for (std::uint32_t n = 0; n < kBurst; ++n) RecordNumbered(tap, n);
    });
    std::uint64_t watcher = 0;
    for (int i = 0; i < 50; ++i) EXPECT_LE(tap.Take(watcher).size(), TrafficTap::kRingSize);
    link.join();
    std::uint64_t next = 0;
    const auto held = tap.Take(next);
    ASSERT_EQ(held.size(), TrafficTap::kRingSize);
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(NumberOf(held[i]), kBurst - TrafficTap::kRingSize + i);
        EXPECT_EQ(held[i].sequence, kBurst - TrafficTap::kRingSize + i);
    }
    EXPECT_EQ(next, kBurst);
}

}  // namespace
}  // namespace kalvio::test
