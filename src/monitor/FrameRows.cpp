/*
 * Holds the newest frames up to a limit in batches that successive FrameRows objects share, so
 * adding frames copies batch pointers instead of the whole history. Extended builds a new object
 * from the last one, adds frames, drops the oldest and rebuilds the index; Frame finds a row
 * through that index, and Frames and Cells go through Frame. skipped_ counts frames at the start
 * of the first batch that are dropped but still stored.
 */
#include "monitor/FrameRows.h"

#include <algorithm>

#include "monitor/FrameText.h"

namespace kalvio::monitor {

namespace {

// A last batch smaller than this takes the next frames into a copy of itself, so a line
// that brings a frame or two per refresh keeps a few dozen batches, not one per refresh.
constexpr std::size_t kBatchFrames = 256;

}  // namespace

std::shared_ptr<const FrameRows> FrameRows::Extended(const std::shared_ptr<const FrameRows>& kept,
                                                     const std::vector<link::TrafficFrame>& frames, std::size_t limit) {
    auto rows = std::make_shared<FrameRows>(kept ? *kept : FrameRows());
    rows->dropped_ = 0;
    if (!frames.empty()) {
        const bool joins = !rows->batches_.empty() && rows->batches_.back()->frames.size() < kBatchFrames;
        // The last batch is copied before it grows, because the FrameRows in `kept` still points
        // to it.
        auto batch = joins ? std::make_shared<Batch>(*rows->batches_.back()) : std::make_shared<Batch>();
        batch->Append(frames);
        if (joins)
            rows->batches_.back() = std::move(batch);
        else
            rows->batches_.push_back(std::move(batch));
    }
    std::size_t total = 0;
    for (const auto& batch : rows->batches_) total += batch->frames.size();
    // skipped_ stays below the first batch's size, so the subtraction can't wrap. With batches of
    // 500 and 600, skipped_ 0 and a limit of 1000, excess is 100 and skipped_ becomes 100.
    std::size_t excess = total - rows->skipped_ > limit ? total - rows->skipped_ - limit : 0;
    rows->dropped_ = excess;
    while (excess && !rows->batches_.empty()) {
        const std::size_t left = rows->batches_.front()->frames.size() - rows->skipped_;
        if (left > excess) {
            rows->skipped_ += excess;
            break;
        }
        excess -= left;
        rows->batches_.erase(rows->batches_.begin());
        rows->skipped_ = 0;
    }
    rows->ends_.clear();
    std::size_t end = 0;
    // Running totals that still count the skipped frames: batches of 500 and 600 give 500 and
    // 1100.
    for (const auto& batch : rows->batches_) rows->ends_.push_back(end += batch->frames.size());
    rows->count_ = end - rows->skipped_;
    return rows;
}

void FrameRows::Batch::Append(const std::vector<link::TrafficFrame>& more) {
    frames.reserve(frames.size() + more.size());
    for (const link::TrafficFrame& f : more) {
        // The offset is taken before the frame's bytes go in, so it marks their start.
        frames.push_back({f.sequence, f.timeMs, f.dropped, static_cast<std::uint32_t>(bytes.size()), f.size,
                          f.direction, f.transport, f.event});
        bytes.insert(bytes.end(), f.bytes.begin(), f.bytes.begin() + f.size);
    }
    frames.shrink_to_fit();
    bytes.shrink_to_fit();
}

link::TrafficFrame FrameRows::Frame(std::size_t row) const {
    const std::size_t at = row + skipped_;
    // Finds the first batch whose end lies above `at`: with ends 500 and 1100, position 500 is
    // frame 0 of the second batch. `row` must be below count_, or the index can run past the last
    // batch.
    const auto index = static_cast<std::size_t>(std::upper_bound(ends_.begin(), ends_.end(), at) - ends_.begin());
    const Batch& batch = *batches_[index];
    const Kept& kept = batch.frames[at - (index ? ends_[index - 1] : 0)];
    link::TrafficFrame frame;
    frame.sequence = kept.sequence;
    frame.timeMs = kept.timeMs;
    frame.direction = kept.direction;
    frame.transport = kept.transport;
    frame.event = kept.event;
    frame.size = kept.size;
    frame.dropped = kept.dropped;
    std::copy_n(batch.bytes.begin() + kept.offset, kept.size, frame.bytes.begin());
    return frame;
}

std::vector<link::TrafficFrame> FrameRows::Frames() const {
    std::vector<link::TrafficFrame> frames;
    frames.reserve(count_);
    for (std::size_t row = 0; row < count_; ++row) frames.push_back(Frame(row));
    return frames;
}

std::vector<std::string> FrameRows::Cells(std::size_t row) const {
    const link::TrafficFrame frame = Frame(row);
    return {TimeText(frame), DirectionText(frame), TransportText(frame), HexText(frame), Decoded(frame)};
}

}  // namespace kalvio::monitor
