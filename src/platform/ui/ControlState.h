#pragma once
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Template.h"

namespace kalvio::ui {

enum class Align { Left, Center, Right };

struct ListColumn {
    std::string heading;
    int width = 0;  // pixels
    Align align = Align::Left;
    friend bool operator==(const ListColumn&, const ListColumn&) = default;
};

// Range, page and position of a scroll bar; a progress bar uses min, max and position.
struct ScrollInfo {
    int min = 0, max = 100, page = 0, position = 0;
    friend bool operator==(const ScrollInfo&, const ScrollInfo&) = default;
};

// Everything a window shows of one control. The model is the single truth; renderers
// copy it to their widgets.
struct ControlState {
    int id = kStaticId;
    ControlKind kind = ControlKind::Static;
    unsigned flags = 0;
    Rect rect;  // pixels, in the dialog's client coordinates
    std::string text;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    std::vector<std::string> items;  // combo box entries
    int selection = -1;              // combo entry or list-view row, -1 for none
    std::vector<ListColumn> columns;
    std::vector<std::vector<std::string>> rows;  // list-view cells, row by row
    ScrollInfo range;                            // scroll bar or progress bar
    int step = 1;                                // progress bar increment
    Image image;
};

}  // namespace kalvio::ui
