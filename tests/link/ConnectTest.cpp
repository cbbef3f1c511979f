/*
 * Checks the operations built on plain register reads and writes: storing a block between
 * commands, the writes to registers 21 and 22, and the read of ten registers. They run over a
 * serial link to a scripted unit, and the writes the unit received are compared in order, since
 * the order is what these operations promise. The base CConnect and its CopyIfChanged are tested
 * without any port.
 */
#include <gtest/gtest.h>

#include "LinkFixture.h"
#include "NamedCase.h"
#include "link/ComPort.h"
#include "link/LinkMessages.h"

namespace kalvio::test {

using namespace link;
namespace {

// The shared operations over a serial link (device mode 0) to a scripted unit.
class SharedOperations : public ::testing::Test {
protected:
    // RegisterBase is global and some cases here change it, so it is reset before and after each
    // one.
    void SetUp() override {
        RegisterBase = 0;
        WriteSettings({{"PortName", peer.Path()}, {"BaudRate", "9600"}, {"NumberDevice", "1"}});
    }
    void TearDown() override { RegisterBase = 0; }
    // Keeps function 16 requests only, repeated attempts included, in the order they arrived.
    std::vector<Seen> Writes() const {
        std::vector<Seen> out;
        for (const auto& s : Traffic(peer))
            if (s.function == 16) out.push_back(s);
        return out;
    }

    // The bank comes before the peer, whose initializer uses it.
    RegisterBank bank;
    ScriptedRtuPeer peer{bank.AsResponder()};
    RecordingSleeper sleeper;
    RecordingMessageSink messages;
    CComPort link;
    const std::uint16_t block[2] = {15, 30};
};

// Register 34 takes the commands: 1 before the block, 3 after it to store, and 0 at the end.
TEST_F(SharedOperations, WriteAndStoreBracketsTheBlockWithCommands) {
    EXPECT_EQ(link.WriteAndStore(0, 2, block), 1);
    EXPECT_EQ(Writes(),
              (std::vector<Seen>{{16, 34, 1, {1}}, {16, 0, 2, {15, 30}}, {16, 34, 1, {3}}, {16, 34, 1, {0}}}));
    EXPECT_TRUE(messages.TextsOfThisThread().empty());
}

// The base moves the block and the command register alike: 0 becomes 800 and 34 becomes 834.
TEST_F(SharedOperations, WriteAndStoreBehindAnIndicatorAddsTheRegisterBase) {
    RegisterBase = 800;
    EXPECT_EQ(link.WriteAndStore(0, 2, block), 1);
    EXPECT_EQ(Writes(),
              (std::vector<Seen>{{16, 834, 1, {1}}, {16, 800, 2, {15, 30}}, {16, 834, 1, {3}}, {16, 834, 1, {0}}}));
}

// The block is sent once per attempt, then 2 and 0 follow in place of 3 and 0. Two messages
// appear: the exchange's own, then the operation's.
TEST_F(SharedOperations, FailedBlockWriteSendsTwoThenZeroAndNeverStores) {
    bank.Misbehave(0, Misbehaviour::BadCrc);
    EXPECT_EQ(link.WriteAndStore(0, 2, block), 0);
    std::vector<Seen> expected{{16, 34, 1, {1}}};
    for (int attempt = 0; attempt < CComPort::kWriteAttempts; ++attempt) expected.push_back({16, 0, 2, {15, 30}});
    expected.push_back({16, 34, 1, {2}});
    expected.push_back({16, 34, 1, {0}});
    EXPECT_EQ(Writes(), expected);
    EXPECT_EQ(messages.TextsOfThisThread(), (std::vector<std::string>{link_text::kNoLink, link_text::kNotWritten}));
}

TEST_F(SharedOperations, FailedStoreSends258ThenZero) {
    // Matches the store command alone, so 1, 258 and 0 are still answered properly.
    bank.MisbehaveWhen([](const RtuRequest& r) { return r.first == 34 && r.values == std::vector<std::uint16_t>{3}; },
                       Misbehaviour::BadCrc);
    EXPECT_EQ(link.WriteAndStore(0, 2, block), 0);
    const auto writes = Writes();
    ASSERT_GE(writes.size(), 2u);
    // Checked from the end, because the failed store command is repeated before these two.
    EXPECT_EQ(writes[writes.size() - 2], (Seen{16, 34, 1, {258}}));
    EXPECT_EQ(writes.back(), (Seen{16, 34, 1, {0}}));
    EXPECT_EQ(messages.TextsOfThisThread(), (std::vector<std::string>{link_text::kNoLink, link_text::kNotStored}));
}

// The command goes to 1200 + 34 = 1234, while 21 and 22 stay absolute. Register 22 is cleared
// before 21 is written.
TEST_F(SharedOperations, SendCommandAddsTheBaseAndRegister21DoesNot) {
    RegisterBase = 1200;
    EXPECT_EQ(link.SendCommand(30), 1);
    EXPECT_EQ(link.WriteRegister21(7), 1);
    EXPECT_EQ(link.WriteRegister21Clearing22(9), 1);
    EXPECT_EQ(Writes(), (std::vector<Seen>{{16, 1234, 1, {30}}, {16, 21, 1, {7}}, {16, 22, 1, {0}}, {16, 21, 1, {9}}}));
}

TEST_F(SharedOperations, ClearingTwentyTwoThatFailsLeavesTwentyOneAlone) {
    bank.Misbehave(22, Misbehaviour::BadCrc);
    EXPECT_EQ(link.WriteRegister21Clearing22(9), 0);
    for (const auto& s : Writes()) EXPECT_EQ(s.first, 22) << s;
}

// On failure the caller's array is left as it was, so earlier values survive a lost exchange.
TEST_F(SharedOperations, ReadTenRegistersKeepsTheWordsOnFailure) {
    for (int i = 0; i < 10; ++i) bank.Set(i, static_cast<std::uint16_t>(100 + i));
    std::uint16_t words[10] = {};
    ASSERT_EQ(link.ReadTenRegisters(0, words), 1);
    EXPECT_EQ(words[0], 100);
    EXPECT_EQ(words[9], 109);
    bank.Misbehave(0, Misbehaviour::BadCrc);
    std::uint16_t kept[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(link.ReadTenRegisters(0, kept), 0);
    EXPECT_EQ(kept[0], 1);
    EXPECT_EQ(kept[9], 10);
}

// The base class reports success for plain exchanges without a port, yet returns 0 for the ten
// registers and leaves the words alone. A result of 1 from it says nothing about a unit.
TEST(BaseLink, ExchangesSucceedWithoutTrafficAndReadTenRegistersDoesNothing) {
    CConnect base;
    FrameBuffer reply{};
    const std::uint16_t value = 1;
    EXPECT_EQ(base.ReadRegisters(0, 10, reply), 1);
    EXPECT_EQ(base.WriteRegisters(0, 1, &value), 1);
    std::uint16_t words[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(base.ReadTenRegisters(0, words), 0);
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(words[9], 10);
    EXPECT_EQ(base.IsOpen(), 0);
    EXPECT_EQ(base.Close(), 0);
}

// `first` is an offset into the target only; the source is taken from its start.
struct CopyCase : NamedCase {
    std::vector<std::uint16_t> source, target;
    int first, result;
    std::vector<std::uint16_t> after;
};

class CopyIfChanged : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyIfChanged, ReportsAndCopiesDifferences) {
    // A copy, because the call writes into the target and the parameter is const.
    auto c = GetParam();
    EXPECT_EQ(CConnect::CopyIfChanged(c.first, static_cast<int>(c.source.size()), c.source.data(), c.target.data()),
              c.result);
    EXPECT_EQ(c.target, c.after);
}

// In OneDiffers, {1, 5} is compared with target[1] and target[2], so 2 becomes 5 and the leading 9
// stays. The result is a flag, not a count: three differences in AllDiffer still give 1.
INSTANTIATE_TEST_SUITE_P(Tables, CopyIfChanged,
                         ::testing::Values(CopyCase{{"Equal"}, {1, 2}, {9, 1, 2}, 1, 0, {9, 1, 2}},
                                           CopyCase{{"OneDiffers"}, {1, 5}, {9, 1, 2}, 1, 1, {9, 1, 5}},
                                           CopyCase{{"AllDiffer"}, {7, 8, 9}, {0, 0, 0}, 0, 1, {7, 8, 9}}),
                         kCaseName);

}  // namespace
}  // namespace kalvio::test
