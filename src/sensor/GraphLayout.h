#pragma once
#include <string>
#include <vector>

#include "ui/ControlState.h"
#include "ui/Dialog.h"
#include "resources/ids/SensorConsoleIds.h"

namespace kalvio::sensor {

// How the sensor console arranges what lies around its graph: the axis labels, the
// scroll bar and what a scroll request does to the view.
namespace graph_layout {

using ids::sensor_console::kTimeLabelModel;
using ids::sensor_console::kTimeLabels;
using ids::sensor_console::kValueLabelModel;
using ids::sensor_console::kValueLabels;

struct PlacedLabel {
    int id;
    kalvio::ui::Rect rect;
    std::string text;  // empty: the template's text stays
    friend bool operator==(const PlacedLabel&, const PlacedLabel&) = default;
};

// Labels laid out from the graph rectangle, given the sizes of the two model labels.
std::vector<PlacedLabel> AxisLabels(kalvio::ui::Rect graph, kalvio::ui::Rect timeModel, kalvio::ui::Rect valueModel);

// The scroll bar over a graph `graphWidth` pixels wide: 0..width, a page of half of it.
kalvio::ui::ScrollInfo ScrollSetup(int graphWidth);
// The largest position a scroll bar with a page can reach.
int LargestPosition(const kalvio::ui::ScrollInfo& info);
// The view offset after a scroll request; requests that only step keep it.
int ViewOffsetAfter(kalvio::ui::ScrollRequest request, int thumbPosition, int currentOffset,
                    const kalvio::ui::ScrollInfo& info);

}  // namespace graph_layout

}  // namespace kalvio::sensor
