#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "link/TrafficTap.h"
#include "ui/ControlState.h"

namespace kalvio::monitor {

// The frames the monitor keeps, as its list's rows: a row's text is made when the list
// asks for it, so a kept frame costs its own bytes and a few fields, not five texts in
// the model and again in the widgets. Fixed once made; each refresh makes the next one, sharing the batches of
// frames the last one holds.
class FrameRows final : public ui::RowSource {
public:
    // `kept`'s frames (none when null), then `frames`, the oldest dropped past `limit`.
    static std::shared_ptr<const FrameRows> Extended(const std::shared_ptr<const FrameRows>& kept,
                                                     const std::vector<link::TrafficFrame>& frames, std::size_t limit);

    std::size_t Count() const override { return count_; }
    std::vector<std::string> Cells(std::size_t row) const override;
    link::TrafficFrame Frame(std::size_t row) const;
    std::vector<link::TrafficFrame> Frames() const;
    // How many of `kept`'s first rows the extension that made this one dropped.
    std::size_t Dropped() const { return dropped_; }

private:
    // A frame less the room its bytes did not fill: they are in its batch's bytes.
    struct Kept {
        std::uint64_t sequence = 0;
        std::int64_t timeMs = 0;
        std::uint32_t dropped = 0;
        std::uint32_t offset = 0;
        std::uint16_t size = 0;
        link::TrafficFrame::Direction direction{};
        link::TrafficFrame::Transport transport{};
        link::TrafficFrame::Event event{};
    };
    struct Batch {
        std::vector<Kept> frames;
        std::vector<std::uint8_t> bytes;
        void Append(const std::vector<link::TrafficFrame>& more);
    };

    std::vector<std::shared_ptr<const Batch>> batches_;
    std::vector<std::size_t> ends_;  // each batch's end, counted from the first batch's start
    std::size_t skipped_ = 0;        // the first batch's frames dropped
    std::size_t count_ = 0;
    std::size_t dropped_ = 0;
};

}  // namespace kalvio::monitor
