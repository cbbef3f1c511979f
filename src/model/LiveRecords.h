#pragma once
#include <cstdint>
#include <vector>

#include "link/Frame.h"

namespace kalvio::model {

// One live record of the indicator unit, seven words.
struct LiveRecord {
    std::uint16_t foundAddress = 0;
    std::uint16_t threshold1 = 0;
    std::uint16_t threshold2 = 0;
    std::uint16_t unused = 0;
    std::uint16_t concentration = 0;  // hundredths of a percent
    std::uint16_t stateWord = 0;
    std::uint16_t linkLost = 0;
};

// The four ints a cell keeps and the state dialog shows.
struct StateRecord {
    int linkLost = 0;
    int threshold1Exceeded = 0;
    int threshold2Exceeded = 0;
    int stateWord = 0;
};

// One read of live records: `count` registers from `first`.
struct RecordRead {
    int first = 0;
    int count = 0;
};

// The reads that fetch the records of `entries` entries: one read up to 10 entries,
// two above, split after the first half rounded up. None for 0 entries.
std::vector<RecordRead> RecordReads(int entries);

// Appends the data of `second` (a reply of `secondCount` registers) behind the
// `firstCount` registers of `first`, so `first` reads like one reply to both.
void MergeRecordReplies(link::FrameBuffer& first, int firstCount, const link::FrameBuffer& second, int secondCount);

// Record of entry i in a (merged) reply to a read that started at the first record.
LiveRecord DecodeLiveRecord(const link::FrameBuffer& reply, int entry);

// The cell state: link lost, thresholds exceeded, state word.
StateRecord MakeStateRecord(const LiveRecord& record);

// A cell shows the alarm lamp when any field of its state record is non-zero.
bool IsAlarm(const StateRecord& record);

// The panel cell of entry i of `entries`: its own index, the last entry in cell 20.
int CellOfEntry(int entry, int entries);

}  // namespace kalvio::model
