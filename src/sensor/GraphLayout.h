#pragma once
#include <string>
#include <vector>

#include "platform/ui/ControlState.h"
#include "platform/ui/Dialog.h"

// How the sensor console arranges what lies around its graph: the axis labels, the
// scroll bar and what a scroll request does to the view.
namespace graph_layout {

// The time labels in the order they are numbered 5, 10, … 120 s, and the value labels
// 10 … 50 % from the bottom up.
inline constexpr int kTimeLabels[24] = {1049, 1050, 1051, 1054, 1055, 1060, 1061, 1062, 1063, 1064, 1065, 1066,
                                        1067, 1068, 1069, 1070, 1071, 1072, 1073, 1074, 1075, 1076, 1077, 1079};
inline constexpr int kValueLabels[5] = {1053, 1056, 1057, 1058, 1059};
// The labels whose sizes the others take.
inline constexpr int kTimeLabelModel = 1052;
inline constexpr int kValueLabelModel = 1059;

struct PlacedLabel {
    int id;
    kalvio::ui::Rect rect;
    std::string text;  // empty: the template's text stays
    friend bool operator==(const PlacedLabel&, const PlacedLabel&) = default;
};

// Labels laid out from the graph rectangle, given the sizes of the two model labels.
std::vector<PlacedLabel> AxisLabels(kalvio::ui::Rect graph, kalvio::ui::Rect timeModel,
                                    kalvio::ui::Rect valueModel);

// The scroll bar over a graph `graphWidth` pixels wide: 0..width, a page of half of it.
kalvio::ui::ScrollInfo ScrollSetup(int graphWidth);
// The largest position a scroll bar with a page can reach.
int LargestPosition(const kalvio::ui::ScrollInfo& info);
// The view offset after a scroll request; requests that only step keep it.
int ViewOffsetAfter(kalvio::ui::ScrollRequest request, int thumbPosition, int currentOffset,
                    const kalvio::ui::ScrollInfo& info);

}  // namespace graph_layout
