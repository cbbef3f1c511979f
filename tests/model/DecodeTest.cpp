/*
 * Checks how a read reply is turned into values: single registers, a whole poll, and the decisions
 * on thresholds and state bits. Replies are built by hand, with the words from byte 3 on, and
 * handed to the decoders without any link. The poll test fills registers with numbers that give
 * away their own offset, so a field taken from the wrong place shows. The last test checks the
 * layout of the calibration block by arithmetic on its register numbers alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "link/Frame.h"
#include "model/Decode.h"
#include "model/PollSnapshot.h"
#include "model/SensorMap.h"

namespace kalvio::test {
namespace {

using namespace kalvio::model;
using kalvio::link::FrameBuffer;
using kalvio::link::kReadHoldingRegisters;
using kalvio::link::PutWord;

// A read reply holding `words` from offset 3.
FrameBuffer Reply(const std::vector<std::uint16_t>& words) {
    // The braces zero the buffer, so whatever lies past the words reads as 0. No check bytes are
    // added: the decoders here get the buffer as it is.
    FrameBuffer reply{};
    reply[0] = 1;
    reply[1] = kReadHoldingRegisters;
    // Two bytes to a word, counted in one byte, so 127 words are the most this can describe.
    reply[2] = static_cast<std::uint8_t>(2 * words.size());
    for (std::size_t k = 0; k < words.size(); ++k) PutWord(&reply[3 + 2 * k], words[k]);
    return reply;
}

std::vector<std::uint16_t> PollWords(std::uint16_t t1, std::uint16_t t2, std::uint16_t concentration,
                                     std::uint16_t state) {
    std::vector<std::uint16_t> words(sensor::kPollCount);
    // Register k holds 1000 + k, so a register not set below names itself: adcCode1 has to come
    // from offset 26 to read 1026.
    for (std::size_t k = 0; k < words.size(); ++k) words[k] = static_cast<std::uint16_t>(1000 + k);
    words[sensor::kThreshold1] = t1;
    words[sensor::kThreshold2] = t2;
    words[sensor::kConcentration] = concentration;
    words[sensor::kStateWord] = state;
    return words;
}

TEST(RegisterWord, CountsFromTheFirstRegisterRead) {
    const FrameBuffer reply = Reply({11, 22, 33});
    EXPECT_EQ(RegisterWord(reply, 1200, 1200), 11);
    EXPECT_EQ(RegisterWord(reply, 1200, 1202), 33);
    EXPECT_EQ(RegisterWord(reply, 800, 801), 22);
    EXPECT_EQ(RegisterWord(reply, 1200, 1199), 0);  // before the reply: no word
}

TEST(PollSnapshot, DecodesTheSameAtAnyBase) {
    const FrameBuffer reply = Reply(PollWords(20, 40, 1951, 5));
    const PollSnapshot s = DecodePollSnapshot(reply);
    EXPECT_EQ(s.threshold1, 20);
    EXPECT_EQ(s.threshold2, 40);
    EXPECT_EQ(s.adcCode1, 1026);
    EXPECT_EQ(s.adcCode2, 1027);
    EXPECT_EQ(s.dacCode, 1028);
    EXPECT_FLOAT_EQ(s.concentration, 19.51f);
    EXPECT_EQ(s.stateWord, 5);
    // Through an indicator over TCP the same block is read at 1200 and decodes alike.
    EXPECT_EQ(RegisterWord(reply, 1200, 1200 + sensor::kConcentration), 1951);
}

struct ThresholdCase {
    std::uint16_t concentration;
    int threshold;
    bool exceeded;
};

class Threshold : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(Threshold, ExceededFromHalfAPercentBelow) {
    EXPECT_EQ(ThresholdExceeded(Concentration(GetParam().concentration), GetParam().threshold), GetParam().exceeded);
}

// The limit is the threshold less 0.5, and reaching it is not enough: against 20 it is 19.5, so
// 19.51 exceeds and 19.50 does not. A threshold of 0 is exceeded even by 0, which lies above -0.5.
INSTANTIATE_TEST_SUITE_P(Edges, Threshold,
                         ::testing::Values(ThresholdCase{1951, 20, true}, ThresholdCase{1950, 20, false},
                                           ThresholdCase{0, 0, true}, ThresholdCase{3000, 25, true},
                                           ThresholdCase{3000, 40, false}, ThresholdCase{65535, 65535, false}));

TEST(StateFlags, OnlyTheSixLowBitsAreFlags) {
    for (int bit = 0; bit < sensor::kStateBitCount; ++bit) {
        // One bit is set at a time and all the flags are asked, so a flag that answers to a
        // neighbour's bit fails too.
        const auto word = static_cast<std::uint16_t>(1u << bit);
        for (int other = 0; other < sensor::kStateBitCount; ++other)
            EXPECT_EQ(StateFlag(word, static_cast<sensor::StateBit>(other)), bit == other) << bit << "/" << other;
    }
    // Bits above the six (here bit 6 and the high byte) set none of the flags.
    for (std::uint16_t word : {std::uint16_t{64}, std::uint16_t{0xff00}})
        for (int bit = 0; bit < sensor::kStateBitCount; ++bit)
            EXPECT_FALSE(StateFlag(word, static_cast<sensor::StateBit>(bit))) << word << "/" << bit;
}

// The calibration record is written as one block: every register of it has exactly one
// meaning (point count, three words per point, the date), and nothing lies outside it.
TEST(SensorMap, CalibrationRecordHoldsEachPointAndTheDateOnce) {
    const int first = sensor::kCalibrationFirst, end = first + sensor::kCalibrationCount;
    std::set<int> used{sensor::kCalibrationPoints, sensor::kCalibrationYear, sensor::kCalibrationMonth,
                       sensor::kCalibrationDay};
    for (int k = 1; k <= sensor::kMaxCalibrationPoints; ++k)
        for (int reg : {sensor::CalibrationConcentration(k), sensor::CalibrationCode1(k), sensor::CalibrationCode2(k)})
            EXPECT_TRUE(used.insert(reg).second) << "register " << reg << " used twice";
    // As many distinct registers as the block is long, the lowest its first and the highest its
    // last, leave no room for a gap or a stray.
    EXPECT_EQ(used.size(), static_cast<std::size_t>(sensor::kCalibrationCount));
    EXPECT_EQ(*used.begin(), first);
    EXPECT_EQ(*used.rbegin(), end - 1);
    EXPECT_EQ(sensor::CalibrationConcentration(1), 7);  // points follow the count directly
}

}  // namespace
}  // namespace kalvio::test
