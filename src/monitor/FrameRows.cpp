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
                                                     std::vector<link::TrafficFrame> frames, std::size_t limit) {
    auto rows = std::make_shared<FrameRows>(kept ? *kept : FrameRows());
    rows->dropped_ = 0;
    if (!frames.empty()) {
        if (!rows->batches_.empty() && rows->batches_.back()->size() < kBatchFrames) {
            auto joined = std::make_shared<Batch>(*rows->batches_.back());
            joined->insert(joined->end(), frames.begin(), frames.end());
            rows->batches_.back() = std::move(joined);
        } else {
            frames.shrink_to_fit();
            rows->batches_.push_back(std::make_shared<const Batch>(std::move(frames)));
        }
    }
    std::size_t total = 0;
    for (const auto& batch : rows->batches_) total += batch->size();
    std::size_t excess = total - rows->skipped_ > limit ? total - rows->skipped_ - limit : 0;
    rows->dropped_ = excess;
    while (excess && !rows->batches_.empty()) {
        const std::size_t left = rows->batches_.front()->size() - rows->skipped_;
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
    for (const auto& batch : rows->batches_) rows->ends_.push_back(end += batch->size());
    rows->count_ = end - rows->skipped_;
    return rows;
}

const link::TrafficFrame& FrameRows::Frame(std::size_t row) const {
    const std::size_t at = row + skipped_;
    const auto batch = static_cast<std::size_t>(std::upper_bound(ends_.begin(), ends_.end(), at) - ends_.begin());
    const std::size_t start = batch ? ends_[batch - 1] : 0;
    return (*batches_[batch])[at - start];
}

std::vector<link::TrafficFrame> FrameRows::Frames() const {
    std::vector<link::TrafficFrame> frames;
    frames.reserve(count_);
    for (std::size_t row = 0; row < count_; ++row) frames.push_back(Frame(row));
    return frames;
}

std::vector<std::string> FrameRows::Cells(std::size_t row) const {
    const link::TrafficFrame& frame = Frame(row);
    return {TimeText(frame), DirectionText(frame), TransportText(frame), HexText(frame), Decoded(frame)};
}

}  // namespace kalvio::monitor
