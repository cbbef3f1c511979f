/*
 * Computes where the axis labels go around the graph and how its scroll bar maps to a view offset,
 * from its arguments alone.
 */
#include "sensor/GraphLayout.h"

#include <algorithm>

namespace kalvio::sensor {

namespace graph_layout {

using kalvio::ui::Rect;
using kalvio::ui::ScrollInfo;
using kalvio::ui::ScrollRequest;

std::vector<PlacedLabel> AxisLabels(Rect graph, Rect timeModel, Rect valueModel) {
    // A graph 480 wide and 200 high gives columns of 20 and rows of 40: time labels read 5 to 120,
    // and the lowest value label is centred 40 above the bottom.
    const int column = graph.Width() / 24, row = graph.Height() / 5;
    std::vector<PlacedLabel> placed;
    for (int i = 0; i < 24; ++i) {
        const int left = graph.left + column * i + column - 1, top = graph.bottom + 4;
        placed.push_back({kTimeLabels[i],
                          {left, top, left + timeModel.Width(), top + timeModel.Height()},
                          std::to_string(5 * (i + 1))});
    }
    const int width = valueModel.Width(), height = valueModel.Height();
    for (int j = 0; j < 5; ++j) {
        const int left = graph.left - width - 4, top = graph.bottom - row * j - height / 2 - row;
        placed.push_back({kValueLabels[j], {left, top, left + width, top + height}, {}});
    }
    return placed;
}

ScrollInfo ScrollSetup(int graphWidth) { return {0, graphWidth, graphWidth / 2, 0}; }

// For a width of 480 the page is 240, so the largest position is 480 - 239 = 241. The max keeps a
// page of 0 from raising the result above info.max.
int LargestPosition(const ScrollInfo& info) { return info.max - std::max(info.page - 1, 0); }

int ViewOffsetAfter(ScrollRequest request, int thumbPosition, int currentOffset, const ScrollInfo& info) {
    switch (request) {
        case ScrollRequest::ThumbTrack: return thumbPosition;
        case ScrollRequest::Left: return 0;
        case ScrollRequest::Right: return LargestPosition(info);
        default: return currentOffset;
    }
}

}  // namespace graph_layout

}  // namespace kalvio::sensor
