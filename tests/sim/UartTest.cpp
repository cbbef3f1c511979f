// A serial line between UARTs at the same or at different speeds.
#include <gtest/gtest.h>

#include "sim/RtuFraming.h"
#include "sim/Uart.h"

namespace kalvio::test {
namespace {

// A read request for registers 0..3 at address 5, CRC included.
const std::vector<std::uint8_t> kRequest{0x05, 0x03, 0x00, 0x00, 0x00, 0x04, 0x45, 0x8D};

TEST(Uart, TheSameSpeedHearsTheBytesAsSent) {
    EXPECT_EQ(sim::HeardAt(kRequest, 9600, 9600), kRequest);
    // A receiver that follows whatever speed the line is set to.
    EXPECT_EQ(sim::HeardAt(kRequest, 9600, 0), kRequest);
}

TEST(Uart, EveryOtherSpeedOfTheUnitsHearsNoSoundFrame) {
    const int speeds[] = {1200, 2400, 4800, 9600, 19200};
    ASSERT_TRUE(sim::RtuCrcHolds(kRequest.data(), kRequest.size()));
    for (int sent : speeds)
        for (int heard : speeds) {
            if (sent == heard) continue;
            const std::vector<std::uint8_t> bytes = sim::HeardAt(kRequest, sent, heard);
            EXPECT_FALSE(sim::RtuFrameSound(bytes.data(), bytes.size())) << sent << " heard at " << heard;
            EXPECT_NE(bytes, kRequest) << sent << " heard at " << heard;
        }
}

TEST(Uart, ASlowerReceiverHearsFewerBytesAndAFasterOneMore) {
    // Twice the speed: each sent bit lasts two received bits, so a byte reads as about two.
    EXPECT_GT(sim::HeardAt(kRequest, 9600, 19200).size(), kRequest.size());
    EXPECT_LT(sim::HeardAt(kRequest, 9600, 1200).size(), kRequest.size());
}

}  // namespace
}  // namespace kalvio::test
