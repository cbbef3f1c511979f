/*
 * Checks how an indicator's records are read, decoded and placed in cells. A plan of reads covers
 * the entries, two replies are merged into the first buffer, and single entries are then decoded
 * from it as if one reply had brought them. A decoded record gives a state record, which decides
 * the alarm, and a separate rule picks the cell of an entry.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "link/Frame.h"
#include "model/IndicatorMap.h"
#include "model/LiveRecords.h"

namespace kalvio::test {

using namespace link;
namespace {

using namespace kalvio::model;
namespace ind = kalvio::model::indicator;

struct ReadsCase {
    int entries;
    std::vector<std::pair<int, int>> reads;  // first, count
};

class RecordReadPlan : public ::testing::TestWithParam<ReadsCase> {};

TEST_P(RecordReadPlan, SplitsAboveTenEntries) {
    std::vector<std::pair<int, int>> got;
    for (const auto& r : RecordReads(GetParam().entries)) got.emplace_back(r.first, r.count);
    EXPECT_EQ(got, GetParam().reads);
}

// A record is 7 words. 11 entries split as 6 and 5, so 42 words from 500 and 35 from 542; 21 split
// as 11 and 10, the first read taking the odd one. No entry is cut between two reads.
INSTANTIATE_TEST_SUITE_P(Counts, RecordReadPlan,
                         ::testing::Values(ReadsCase{0, {}}, ReadsCase{1, {{500, 7}}}, ReadsCase{3, {{500, 21}}},
                                           ReadsCase{10, {{500, 70}}}, ReadsCase{11, {{500, 42}, {542, 35}}},
                                           ReadsCase{21, {{500, 77}, {577, 70}}}));

TEST(IndicatorMap, EntryAndRecordAddresses) {
    EXPECT_EQ(ind::EntryRegister(0), 100);
    EXPECT_EQ(ind::EntryRegister(20), 300);
    // With 3 entries the records fill 500..520 and the new-unit entry's found address is 514.
    EXPECT_EQ(ind::RecordRegister(2) + ind::kRecordWords - 1, 520);
    EXPECT_EQ(ind::RecordRegister(2) + ind::kRecordFoundAddress, 514);
    EXPECT_EQ(ind::RecordRegister(20) + ind::kRecordLinkLost, 646);
    EXPECT_EQ(ind::ConfigurationEntry(7), (std::array<std::uint16_t, 9>{7, 0, 39, 2, 0, 1, 29, 30, 31}));
}

// A word says where it belongs, 100 times the entry plus its offset in the record: entry 12 has
// 1200 to 1206. `first` lets a second reply carry on the numbering.
FrameBuffer RecordsReply(int first, int entries) {
    FrameBuffer reply{};
    reply[1] = kReadHoldingRegisters;
    reply[2] = static_cast<std::uint8_t>(2 * ind::kRecordWords * entries);
    for (int i = 0; i < entries; ++i)
        for (int w = 0; w < ind::kRecordWords; ++w)
            PutWord(&reply[3 + 2 * (ind::kRecordWords * i + w)], static_cast<std::uint16_t>(100 * (first + i) + w));
    return reply;
}

TEST(MergedRecords, ReadLikeOneReplyForTwentyOneEntries) {
    const auto reads = RecordReads(21);
    FrameBuffer a = RecordsReply(0, 11);
    const FrameBuffer b = RecordsReply(11, 10);
    // The 11 and 10 entries built above must match the 77 and 70 words of the plan. Entry 11, the
    // first taken from `b`, has to read 1100 and 1106.
    MergeRecordReplies(a, reads[0].count, b, reads[1].count);
    for (int i = 0; i < 21; ++i) {
        const LiveRecord r = DecodeLiveRecord(a, i);
        EXPECT_EQ(r.foundAddress, 100 * i) << i;
        EXPECT_EQ(r.linkLost, 100 * i + 6) << i;
    }
}

struct CellCase {
    const char* name;
    std::uint16_t t1, t2, concentration, state, linkLost;
    StateRecord record;
    bool alarm;
};

class CellState : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellState, RecordAndLamp) {
    const auto& c = GetParam();
    LiveRecord r;
    r.threshold1 = c.t1;
    r.threshold2 = c.t2;
    r.concentration = c.concentration;
    r.stateWord = c.state;
    r.linkLost = c.linkLost;
    const StateRecord s = MakeStateRecord(r);
    EXPECT_EQ(s.linkLost, c.record.linkLost);
    EXPECT_EQ(s.threshold1Exceeded, c.record.threshold1Exceeded);
    EXPECT_EQ(s.threshold2Exceeded, c.record.threshold2Exceeded);
    EXPECT_EQ(s.stateWord, c.record.stateWord);
    EXPECT_EQ(IsAlarm(s), c.alarm);
}

// 1951 and 1950 stand on either side of 19.5, the limit for a threshold of 20. The state word is
// carried over unchanged, while a link-lost word of 9 becomes 1.
INSTANTIATE_TEST_SUITE_P(Records, CellState,
                         ::testing::Values(CellCase{"Word1951Exceeds20", 20, 40, 1951, 0, 0, {0, 1, 0, 0}, true},
                                           CellCase{"Word1950DoesNot", 20, 40, 1950, 0, 0, {0, 0, 0, 0}, false},
                                           CellCase{"OneStateBit", 20, 40, 0, 4, 0, {0, 0, 0, 4}, true},
                                           CellCase{"LinkLost", 20, 40, 0, 0, 1, {1, 0, 0, 0}, true},
                                           CellCase{"AnyLinkLostWord", 20, 40, 0, 0, 9, {1, 0, 0, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last entry takes cell 20 however few there are, so entry 2 of 3 lands there, while entry 19
// of 21 keeps its own number.
TEST(Cells, LastEntryGoesToTheNewUnitCell) {
    EXPECT_EQ(CellOfEntry(0, 3), 0);
    EXPECT_EQ(CellOfEntry(1, 3), 1);
    EXPECT_EQ(CellOfEntry(2, 3), 20);
    EXPECT_EQ(CellOfEntry(20, 21), 20);
    EXPECT_EQ(CellOfEntry(19, 21), 19);
}

}  // namespace
}  // namespace kalvio::test
