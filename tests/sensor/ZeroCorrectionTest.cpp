/*
 * Runs the zero correction of a calibration record against a register bank that answers over a
 * pseudo-terminal, then checks the requests sent, the registers left behind and the journal data.
 * The shared fixture fills the bank with a record and live codes; a test then calls Apply for the
 * exchange alone, or Run for the question, the exchange and the journal entry together.
 * RegisterBase is shared state outside the fixture, so it is put back to 0 both before and after a
 * test. Expected requests are written as function, first register, register count and written
 * words.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LinkFixture.h"
#include "NamedCase.h"
#include "RecordingRecorder.h"
#include "link/LinkMessages.h"
#include "link/ComPort.h"
#include "sensor/ZeroCorrection.h"

namespace kalvio::test {

using namespace link;
using namespace kalvio::sensor;
namespace {

using platform::MessageAnswer;
// A read request carries no register words, so its expected entry ends in this empty list.
const std::vector<std::uint16_t> kRead;

// A sensor unit on a pseudo-terminal with a calibration record to correct.
class ZeroCorrectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBase = 0;
        // The port name is the peer's own path, which is what makes the link talk to the register
        // bank of this fixture.
        WriteSettings({{"PortName", peer.Path()}, {"BaudRate", "9600"}, {"NumberDevice", "1"}, {"TypeConnect", "1"}});
    }
    void TearDown() override { RegisterBase = 0; }
    // n points; point k has channel codes (100k, 200k); the live codes are (a1, a2).
    void Unit(int base, int points, std::uint16_t a1, std::uint16_t a2, std::uint16_t z1, std::uint16_t z2) {
        // The point count sits at offset 6, the live codes at 26 and 27, and the stored codes of
        // point 1 at 8 and 9.
        bank.Set(base + 6, static_cast<std::uint16_t>(points));
        bank.Set(base + 26, a1);
        bank.Set(base + 27, a2);
        bank.Set(base + 8, z1);
        bank.Set(base + 9, z2);
        // Points lie three registers apart, so the codes of points 2, 3 and 4 start at offsets 11,
        // 14 and 17. All three are filled whatever the count says, which lets a test see that
        // points beyond the count stay as they were.
        for (int k = 2; k <= 4; ++k) {
            bank.Set(base + 8 + 3 * (k - 1), static_cast<std::uint16_t>(100 * k));
            bank.Set(base + 9 + 3 * (k - 1), static_cast<std::uint16_t>(200 * k));
        }
    }

    RegisterBank bank;
    // The peer answers out of the bank, so the bank has to be declared, and thereby constructed,
    // before it.
    ScriptedRtuPeer peer{bank.AsResponder()};
    RecordingSleeper sleeper;
    CComPort link;
    journal::Change change;
    RecordingRecorder recorder;
};

// Point k's codes as the record names them.
std::vector<journal::Value> PointCodes(int k, int code1, int code2) {
    // Apply must produce these names letter for letter, channel 1 before channel 2, since whole
    // lists are compared.
    const std::string point = "Точка " + std::to_string(k) + ": код канала ";
    return {{point + "1", std::to_string(code1)}, {point + "2", std::to_string(code2)}};
}

struct PointsCase : NamedCase {
    int points;
    std::vector<Seen> traffic;
};

class ZeroCorrectionPoints : public ZeroCorrectionTest, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(ZeroCorrectionPoints, MovesPointOneToTheLiveCodesAndTheOthersByTheSameAmount) {
    const auto c = GetParam();
    Unit(0, c.points, 1500, 2600, 1200, 2000);  // d1 = 300, d2 = 600
    ASSERT_TRUE(zero_correction::Apply(link, change));
    EXPECT_EQ(Traffic(peer), c.traffic);
    EXPECT_EQ(bank.Get(8), 1500);
    EXPECT_EQ(bank.Get(9), 2600);
    // Point 1 is expected in both lists even for a count of 0, because it is corrected before the
    // count is known.
    std::vector<journal::Value> before = PointCodes(1, 1200, 2000), after = PointCodes(1, 1500, 2600);
    // For point 2 the codes go from (200, 400) to (500, 1000). Points above the count, or above 4,
    // must not appear in the lists.
    for (int k = 2; k <= std::min(c.points, 4); ++k) {
        for (const auto& v : PointCodes(k, 100 * k, 200 * k)) before.push_back(v);
        for (const auto& v : PointCodes(k, 100 * k + 300, 200 * k + 600)) after.push_back(v);
    }
    EXPECT_EQ(change.before, before);
    EXPECT_EQ(change.after, after);
    // All three further points are checked, moved or not: with a count of 1, register 11 must
    // still hold 200.
    for (int k = 2; k <= 4; ++k) {
        const bool moved = k <= c.points;
        EXPECT_EQ(bank.Get(8 + 3 * (k - 1)), 100 * k + (moved ? 300 : 0)) << "point " << k;
        EXPECT_EQ(bank.Get(9 + 3 * (k - 1)), 200 * k + (moved ? 600 : 0)) << "point " << k;
    }
}

// The order matters: live codes, stored codes of point 1, the write of point 1, and only then the
// count. A unit that reports no points therefore still gets point 1 corrected.
const std::vector<Seen> kPointOne = {{3, 26, 2, kRead}, {3, 8, 2, kRead}, {16, 8, 2, {1500, 2600}}, {3, 6, 2, kRead}};
std::vector<Seen> With(std::vector<Seen> more) {
    std::vector<Seen> all = kPointOne;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ZeroCorrectionPoints, ::testing::Values(
    PointsCase{{"NoPoints"}, 0, kPointOne},
    PointsCase{{"OnePoint"}, 1, kPointOne},
    PointsCase{{"FourPoints"}, 4, With({{3, 11, 2, kRead}, {16, 11, 2, {500, 1000}}, {3, 14, 2, kRead},
                                        {16, 14, 2, {600, 1200}}, {3, 17, 2, kRead}, {16, 17, 2, {700, 1400}}})},
    // A unit claiming more points than the record holds must not shift its date and DAC codes.
    PointsCase{{"CountAboveFourStopsAtFour"}, 9, With({{3, 11, 2, kRead}, {16, 11, 2, {500, 1000}}, {3, 14, 2, kRead},
                                        {16, 14, 2, {600, 1200}}, {3, 17, 2, kRead}, {16, 17, 2, {700, 1400}}})}),
    kCaseName);
// clang-format on

TEST_F(ZeroCorrectionTest, NegativeShiftWrapsModulo65536) {
    Unit(0, 2, 1000, 0, 1200, 0);  // d1 = -200
    // Replaces the 200 that Unit stored, so that the shift goes below zero: 100 - 200 = -100,
    // which is 65436 in 16 bits.
    bank.Set(11, 100);
    ASSERT_TRUE(zero_correction::Apply(link, change));
    EXPECT_EQ(bank.Get(11), 65436);
    EXPECT_EQ(bank.Get(8), 1000);
}

TEST_F(ZeroCorrectionTest, PositiveShiftWrapsModulo65536) {
    Unit(0, 2, 65000, 10, 0, 20);  // d1 = 65000, d2 = -10
    // Set after Unit, which would overwrite both. Channel 1 passes the top, 1000 + 65000 = 66000,
    // leaving 464; channel 2 passes the bottom, 5 - 10 = -5, leaving 65531.
    bank.Set(11, 1000);
    bank.Set(12, 5);
    ASSERT_TRUE(zero_correction::Apply(link, change));
    EXPECT_EQ(bank.Get(11), (1000 + 65000) % 65536);
    EXPECT_EQ(bank.Get(12), 65531);
}

TEST_F(ZeroCorrectionTest, ThroughAnIndicatorUnitEveryRegisterIsOffset) {
    // The record is placed at the same base, so register 26 is asked for as 826. With two points
    // the exchange ends after the write at 811.
    RegisterBase = 800;
    Unit(800, 2, 1500, 2600, 1200, 2000);
    ASSERT_TRUE(zero_correction::Apply(link, change));
    EXPECT_EQ(Traffic(peer), (std::vector<Seen>{{3, 826, 2, kRead},
                                                {3, 808, 2, kRead},
                                                {16, 808, 2, {1500, 2600}},
                                                {3, 806, 2, kRead},
                                                {3, 811, 2, kRead},
                                                {16, 811, 2, {500, 1000}}}));
}

TEST_F(ZeroCorrectionTest, FirstFailedExchangeEndsItAndKeepsEarlierWrites) {
    RecordingMessageSink messages;
    Unit(0, 4, 1500, 2600, 1200, 2000);
    // The read of the count gets no reply. By then point 1 is already written and stays at 1500,
    // while point 2 keeps its 200; the unanswered request is seen once in the traffic.
    bank.Misbehave(6, Misbehaviour::Silent);
    EXPECT_FALSE(zero_correction::Apply(link, change));
    EXPECT_EQ(Traffic(peer), kPointOne);
    EXPECT_EQ(bank.Get(8), 1500);
    EXPECT_EQ(bank.Get(11), 200);
    EXPECT_EQ(messages.TextsOfThisThread(), std::vector<std::string>{"Устройство не подключено"});
}

// The entry goes in as the exchange ends, before the link's box waits for the user,
// with the exchange's own reason and every point written so far.
TEST_F(ZeroCorrectionTest, RecordsWhatItWroteBeforeTheLinkSaysWhyItStopped) {
    RecordingMessageSink messages;
    Unit(0, 4, 1500, 2600, 1200, 2000);
    bank.Misbehave(6, Misbehaviour::Silent);
    std::size_t shownWhenRecorded = 0;
    // Counts the messages at the moment of recording; looking after Run would not tell whether the
    // entry or the link's message came first.
    recorder.onRecord = [&] { shownWhenRecorded = messages.TextsOfThisThread().size(); };
    zero_correction::Run(&link, 1.0f, &recorder);
    // Only point 1 is listed, although the unit reports four points: the others were not reached.
    ExpectRecordedOnce(recorder, {zero_correction::kProcedure, PointCodes(1, 1200, 2000), PointCodes(1, 1500, 2600)},
                       journal::Outcome::Refused, link_text::kNoReply);
    EXPECT_EQ(shownWhenRecorded, 1u) << "only the question was shown by then";
    EXPECT_EQ(messages.TextsOfThisThread(),
              (std::vector<std::string>{zero_correction::kQuestion, "Устройство не подключено"}));
}

struct GuardCase : NamedCase {
    float concentration;
    MessageAnswer answer;
    std::vector<std::string> messages;
    // Also decides whether a journal entry is expected: no exchange, no entry.
    bool sends;
};

class ZeroCorrectionGuard : public ZeroCorrectionTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(ZeroCorrectionGuard, AsksFirstAndRefusesFromSixPercent) {
    const auto c = GetParam();
    RecordingMessageSink messages(c.answer);
    Unit(0, 1, 1500, 2600, 1200, 2000);
    // The limit is tested from both sides: 5.99 leads to the question, 6.00 to the refusal alone.
    // The refused cases would answer Ok, so it is the concentration and not the answer that stops
    // them.
    zero_correction::Run(&link, c.concentration, &recorder);
    EXPECT_EQ(messages.TextsOfThisThread(), c.messages);
    EXPECT_EQ(peer.Requests().empty(), !c.sends);
    EXPECT_EQ(recorder.Entries().size(), c.sends ? 1u : 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ZeroCorrectionGuard, ::testing::Values(
    GuardCase{{"Allowed599"}, 599 / 100.0f, MessageAnswer::Ok, {zero_correction::kQuestion}, true},
    GuardCase{{"Cancelled"}, 0.0f, MessageAnswer::Cancel, {zero_correction::kQuestion}, false},
    GuardCase{{"Refused600"}, 600 / 100.0f, MessageAnswer::Ok, {zero_correction::kRefused}, false},
    GuardCase{{"RefusedHigh"}, 655.35f, MessageAnswer::Ok, {zero_correction::kRefused}, false}),
    kCaseName);
// clang-format on

TEST(ZeroCorrectionWithoutLink, AsksAndSendsNothing) {
    RecordingMessageSink messages;
    // With neither link nor recorder, Run still asks its question, and an Ok answer brings no
    // second message.
    zero_correction::Run(nullptr, 1.0f, nullptr);
    EXPECT_EQ(messages.TextsOfThisThread(), std::vector<std::string>{zero_correction::kQuestion});
}

}  // namespace
}  // namespace kalvio::test
