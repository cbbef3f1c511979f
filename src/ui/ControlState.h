#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ui/Image.h"
#include "ui/Template.h"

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

// The rows of a list view too long to copy into its state: the renderer asks only for
// the rows it shows. Fixed once handed over, and read from any thread.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual std::size_t Count() const = 0;
    // The cells of `row` (< Count()), one per column.
    virtual std::vector<std::string> Cells(std::size_t row) const = 0;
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
    std::shared_ptr<const RowSource> source;     // a kSourcedRows list's rows, instead
    ScrollInfo range;                            // scroll bar or progress bar
    int step = 1;                                // progress bar increment
    Image image;

    std::size_t RowCount() const { return source ? source->Count() : rows.size(); }
};

}  // namespace kalvio::ui
