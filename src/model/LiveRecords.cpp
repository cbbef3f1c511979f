/*
 * Plans the reads of the indicator unit's live records, joins split replies and decodes them into
 * cell states. When RecordReads gives two spans, MergeRecordReplies has to run before
 * DecodeLiveRecord, which indexes entries as if one reply held them all. MakeStateRecord then
 * reduces a record to the fields IsAlarm tests.
 */
#include "model/LiveRecords.h"

#include <algorithm>

#include "model/Decode.h"
#include "model/IndicatorMap.h"

namespace kalvio::model {

using namespace indicator;

namespace {
// Above this many entries one read would pass 70 registers, so the poll splits it.
constexpr int kEntriesPerSingleRead = 10;
}  // namespace

std::vector<RecordRead> RecordReads(int entries) {
    if (entries <= 0) return {};
    if (entries <= kEntriesPerSingleRead) return {{kRecordFirst, kRecordWords * entries}};
    // For 21 entries this gives 77 registers from 500 and 70 from 577, so no record is cut in two.
    const int a = kRecordWords * ((entries + 1) / 2);
    const int b = kRecordWords * (entries / 2);
    return {{kRecordFirst, a}, {kRecordFirst + a, b}};
}

void MergeRecordReplies(link::FrameBuffer& first, int firstCount, const link::FrameBuffer& second, int secondCount) {
    // Data starts behind three header bytes, so after 77 registers the second reply's data goes to
    // byte 157.
    const std::size_t at = 3 + 2 * static_cast<std::size_t>(std::max(firstCount, 0));
    const std::size_t room = at < link::kFrameLengthByte ? link::kFrameLengthByte - at : 0;
    // Cut to what lies below kFrameLengthByte in both buffers, so a large count overwrites nothing
    // from that index on.
    const std::size_t bytes =
        std::min({2 * static_cast<std::size_t>(std::max(secondCount, 0)), room, link::kFrameLengthByte - 3});
    std::copy_n(second.begin() + 3, bytes, first.begin() + static_cast<std::ptrdiff_t>(at));
}

LiveRecord DecodeLiveRecord(const link::FrameBuffer& reply, int entry) {
    auto word = [&](int w) { return link::ReplyWord(reply, kRecordWords * entry + w); };
    LiveRecord r;
    r.foundAddress = word(kRecordFoundAddress);
    r.threshold1 = word(kRecordThreshold1);
    r.threshold2 = word(kRecordThreshold2);
    r.unused = word(kRecordUnused);
    r.concentration = word(kRecordConcentration);
    r.stateWord = word(kRecordStateWord);
    r.linkLost = word(kRecordLinkLost);
    return r;
}

StateRecord MakeStateRecord(const LiveRecord& record) {
    const float c = Concentration(record.concentration);
    return {record.linkLost != 0 ? 1 : 0, ThresholdExceeded(c, record.threshold1) ? 1 : 0,
            ThresholdExceeded(c, record.threshold2) ? 1 : 0, record.stateWord};
}

bool IsAlarm(const StateRecord& r) {
    return r.linkLost != 0 || r.threshold1Exceeded != 0 || r.threshold2Exceeded != 0 || r.stateWord != 0;
}

// With 3 entries, entries 0 and 1 keep their cells and entry 2 goes to cell 20.
int CellOfEntry(int entry, int entries) { return entry == entries - 1 ? kNewUnitCell : entry; }

}  // namespace kalvio::model
