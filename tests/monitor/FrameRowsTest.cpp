// The monitor's kept frames as list rows: appended in order, the oldest dropped past the
// limit across batches, a source once handed out never changed by the next.
#include <gtest/gtest.h>

#include "monitor/FrameRows.h"
#include "monitor/FrameText.h"

namespace kalvio::test {
namespace {

using monitor::FrameRows;

std::vector<link::TrafficFrame> Numbered(std::uint64_t first, std::size_t count) {
    std::vector<link::TrafficFrame> frames(count);
    for (std::size_t i = 0; i < count; ++i) {
        frames[i].sequence = first + i;
        frames[i].size = 2;
        frames[i].bytes[0] = static_cast<std::uint8_t>((first + i) >> 8);
        frames[i].bytes[1] = static_cast<std::uint8_t>(first + i);
    }
    return frames;
}

std::vector<std::uint64_t> Sequences(const FrameRows& rows) {
    std::vector<std::uint64_t> out;
    for (std::size_t r = 0; r < rows.Count(); ++r) out.push_back(rows.Frame(r).sequence);
    return out;
}

TEST(FrameRows, KeepsTheNewestUpToTheLimitAndLeavesEarlierSourcesAsTheyWere) {
    // Batches of every size a refresh brings: a frame, a few, more than a batch holds.
    std::shared_ptr<const FrameRows> rows;
    std::vector<std::shared_ptr<const FrameRows>> handedOut;
    std::uint64_t next = 0;
    for (const std::size_t batch : {1u, 3u, 300u, 1u, 700u, 2u, 1000u, 5u}) {
        rows = FrameRows::Extended(rows, Numbered(next, batch), 1000);
        next += batch;
        handedOut.push_back(rows);
        const std::size_t kept = std::min<std::size_t>(next, 1000);
        ASSERT_EQ(rows->Count(), kept);
        std::vector<std::uint64_t> wanted(kept);
        for (std::size_t i = 0; i < kept; ++i) wanted[i] = next - kept + i;
        EXPECT_EQ(Sequences(*rows), wanted) << "after a batch of " << batch;
    }
    EXPECT_EQ(handedOut[2]->Count(), 304u);
    EXPECT_EQ(handedOut[2]->Frame(303).sequence, 303u);
    EXPECT_EQ(handedOut[6]->Dropped(), 1000u);  // every row of the one before
    EXPECT_EQ(handedOut[7]->Dropped(), 5u);
    // A row's cells are the monitor's columns of its frame.
    const link::TrafficFrame last = rows->Frame(rows->Count() - 1);
    EXPECT_EQ(rows->Cells(rows->Count() - 1),
              (std::vector<std::string>{monitor::TimeText(last), monitor::DirectionText(last),
                                        monitor::TransportText(last), monitor::HexText(last), monitor::Decoded(last)}));
    EXPECT_EQ(rows->Cells(rows->Count() - 1)[3], "07 DB") << "frame 2011's own bytes";
    EXPECT_EQ(handedOut[0]->Cells(0)[3], "00 00");
    EXPECT_EQ(rows->Frames().size(), 1000u);
}

}  // namespace
}  // namespace kalvio::test
