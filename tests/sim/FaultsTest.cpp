/*
 * Follows a simulated fault through its three stages, without a simulator or a line. ParseFault
 * turns words into a Fault and Describe turns it back into text. FaultSet keeps the faults and
 * NextReply picks those that act on the next reply, looking at the request when a fault is tied to
 * a register. Shape then applies the chosen faults to the reply's bytes and gives a Delivery with
 * pieces, delays and connection flags.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/Faults.h"
#include "sim/Pdu.h"
#include "sim/Words.h"

namespace kalvio::test {
namespace {

using namespace kalvio::sim;
using Bytes = std::vector<std::uint8_t>;

TEST(FaultText, ParsesEveryKindAndItsRepeat) {
    struct Case {
        const char* text;
        const char* described;
    };
    // Each text must come back from Describe unchanged, except "hold every 1": acting on every
    // reply is the default, so the repeat is dropped.
    for (const Case c :
         {Case{"silent", "silent"}, Case{"badcrc every 3", "badcrc every 3"}, Case{"exception 4", "exception 4"},
          Case{"slow 250", "slow 250"}, Case{"split 3 20", "split 3 20"}, Case{"wrongaddr 9", "wrongaddr 9"},
          Case{"garbage 12", "garbage 12"}, Case{"drop", "drop"}, Case{"hold every 1", "hold"},
          Case{"exception 4 on 34 3", "exception 4 on 34 3"}, Case{"silent on 6", "silent on 6"},
          Case{"silent on 6 every 2", "silent on 6 every 2"}}) {
        Fault f;
        std::string error;
        ASSERT_TRUE(ParseFault(SplitWords(c.text), f, error)) << c.text << ": " << error;
        EXPECT_EQ(Describe(f), c.described);
    }
    // Covers missing, surplus and out-of-range arguments. 65536 is refused as a value because a
    // register holds at most 65535.
    for (const char* bad :
         {"", "loud", "exception", "exception 0", "slow -1", "split 1 5", "garbage 0", "badcrc every 0", "badcrc every",
          "silent 5", "slow 10 every 2 3", "silent on", "silent on -1", "silent on 34 x", "silent on 34 65536"}) {
        Fault f;
        std::string error;
        EXPECT_FALSE(ParseFault(SplitWords(bad), f, error)) << bad;
    }
}

TEST(FaultSet, EveryNthReplyOnly) {
    FaultSet set;
    set.Set({FaultKind::BadCrc, 0, 0, 3});
    std::vector<bool> acting;
    // Each call to NextReply counts as one reply, so with a repeat of 3 the fault acts on the
    // third and sixth of these six calls.
    for (int i = 0; i < 6; ++i) acting.push_back(!set.NextReply().empty());
    EXPECT_EQ(acting, (std::vector<bool>{false, false, true, false, false, true}));
    set.Set({FaultKind::BadCrc, 0, 0, 1});  // replaces, does not add
    EXPECT_EQ(set.All().size(), 1u);
    set.Clear(FaultKind::BadCrc);
    EXPECT_TRUE(set.Empty());
}

TEST(FaultSet, ScopedFaultActsOnlyOnItsRegisterAndValue) {
    FaultSet set;
    Fault f{FaultKind::Exception, 4};
    f.onRegister = 34;
    f.onValue = 3;
    set.Set(f);
    // Only `store` matches both register 34 and value 3. `begin` writes another value, `read`
    // writes none, and `block` carries 3s but starts at register 0.
    const Request store{1, kWriteMultiple, 34, 1, {3}}, begin{1, kWriteMultiple, 34, 1, {1}}, read{1, 3, 34, 1, {}},
        block{1, kWriteMultiple, 0, 2, {3, 3}};
    EXPECT_EQ(set.NextReply(&store).size(), 1u);
    EXPECT_TRUE(set.NextReply(&begin).empty());
    EXPECT_TRUE(set.NextReply(&read).empty());
    EXPECT_TRUE(set.NextReply(&block).empty());
}

// A unit that refuses one block it is sent and still answers reads of the same register.
TEST(FaultSet, WriteScopedFaultActsOnEveryWriteOfItsRegisterOnly) {
    Fault f;
    std::string error;
    ASSERT_TRUE(ParseFault({"exception", "4", "on", "2", "write"}, f, error)) << error;
    EXPECT_EQ(Describe(f), "exception 4 on 2 write");
    FaultSet set;
    set.Set(f);
    // With "write" in place of a value, both blocks starting at register 2 are hit whatever they
    // carry. The read of the same register is spared, and so is the write of registers 0 and 1.
    const Request block{1, kWriteMultiple, 2, 2, {7, 1}}, other{1, kWriteMultiple, 2, 2, {9, 2}}, read{1, 3, 2, 2, {}},
        elsewhere{1, kWriteMultiple, 0, 2, {7, 1}};
    EXPECT_EQ(set.NextReply(&block).size(), 1u);
    EXPECT_EQ(set.NextReply(&other).size(), 1u);
    EXPECT_TRUE(set.NextReply(&read).empty());
    EXPECT_TRUE(set.NextReply(&elsewhere).empty());
}

// A reply from unit 1 to a read of one register: two data bytes holding 20, then the two CRC
// bytes.
const Bytes kReply{0x01, 0x03, 0x02, 0x00, 0x14, 0xB8, 0x4B};

// The seed is the same for each call, so a failure with garbage bytes can be repeated.
Delivery ShapeWith(std::vector<Fault> faults, bool rtu = true) {
    std::uint32_t seed = 1;
    return Shape(kReply, faults, rtu, seed);
}

TEST(FaultShape, ChangesTheBytesAsAsked) {
    EXPECT_EQ(ShapeWith({}).pieces, std::vector<Bytes>{kReply});
    EXPECT_FALSE(ShapeWith({{FaultKind::Silent}}).answer);

    // Only the last byte differs. The address, the data and even the first CRC byte stay as they
    // were, so nothing but the CRC check can reject the frame.
    const Bytes crc = ShapeWith({{FaultKind::BadCrc}}).pieces.at(0);
    EXPECT_EQ(Bytes(crc.begin(), crc.end() - 1), Bytes(kReply.begin(), kReply.end() - 1));
    EXPECT_NE(crc.back(), kReply.back());
    EXPECT_EQ(ShapeWith({{FaultKind::BadCrc}}, false).pieces.at(0), kReply);  // TCP has no CRC

    EXPECT_EQ(ShapeWith({{FaultKind::WrongAddress, 9}}).pieces.at(0).front(), 9);
    EXPECT_EQ(ShapeWith({{FaultKind::Garbage, 5}}).pieces.at(0).size(), 5u);

    // Seven bytes cut every three give pieces of 3, 3 and 1. The two faults combine: Split sets
    // the gap between pieces, Slow the delay.
    const Delivery split = ShapeWith({{FaultKind::Split, 3, 40}, {FaultKind::Slow, 100}});
    ASSERT_EQ(split.pieces.size(), 3u);
    EXPECT_EQ(split.pieces[0], (Bytes{0x01, 0x03, 0x02}));
    EXPECT_EQ(split.pieces[2], (Bytes{0x4B}));
    EXPECT_EQ(split.gapMs, 40);
    EXPECT_EQ(split.delayMs, 100);
}

TEST(FaultShape, ConnectionFaultsOnlyOverTcp) {
    EXPECT_TRUE(ShapeWith({{FaultKind::Drop}}, false).drop);
    EXPECT_TRUE(ShapeWith({{FaultKind::Hold}}, false).hold);
    // A serial line has no connection to drop or hold, so there these faults come down to no
    // answer, with neither flag set.
    const Delivery rtu = ShapeWith({{FaultKind::Drop}, {FaultKind::Hold}});
    EXPECT_FALSE(rtu.answer);
    EXPECT_FALSE(rtu.drop);
    EXPECT_FALSE(rtu.hold);
}

}  // namespace
}  // namespace kalvio::test
