#pragma once
#include <string>
#include <vector>

namespace kalvio::ui {

// The id of labels and frames the code never addresses.
inline constexpr int kStaticId = -1;

enum class ControlKind {
    Static,      // text label
    BlackFrame,  // static black rectangle: placeholders and lamps
    Edit,
    Button,
    DefaultButton,
    Radio,  // automatic radio button
    Check,
    ComboList,  // drop-down list, no edit field
    ComboEdit,  // drop-down with an edit field
    IpAddress,
    ListView,  // report mode
    Progress,
    ScrollBar,  // horizontal
    GroupBox,
    Picture,  // a bitmap resource (imageId)
};

// Per-control style bits.
enum ControlFlag : unsigned {
    kHidden = 1u << 0,
    kDisabled = 1u << 1,
    kReadOnly = 1u << 2,
    kMultiline = 1u << 3,
    kNumber = 1u << 4,  // edit accepting digits only
    kCenter = 1u << 5,
    kRight = 1u << 6,
    kGroupStart = 1u << 7,  // first radio button of a group
    kSunken = 1u << 8,
    kPassword = 1u << 9,      // edit that masks what is typed
    kFollowTail = 1u << 10,   // list view that keeps its newest rows in view while shown at its end
    kSourcedRows = 1u << 11,  // list view whose rows a RowSource holds (SetRowSource)
};

struct ControlTemplate {
    int id = kStaticId;
    ControlKind kind = ControlKind::Static;
    std::string text;
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
    unsigned flags = 0;
    int imageId = 0;  // bitmap resource of a Picture
};

enum DialogFlag : unsigned {
    kSystemMenu = 1u << 0,  // close box
    kMinimizeBox = 1u << 1,
    kTaskbarButton = 1u << 2,
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    int width = 0, height = 0;  // dialog units
    std::string fontName = "MS Sans Serif";
    int fontSize = 8;
    int menuId = 0;
    int iconId = 0;
    unsigned flags = kSystemMenu;
    std::vector<ControlTemplate> controls;
};

struct MenuItem {
    int command = 0;              // 0 for a popup or a separator
    std::string text;             // empty for a separator
    std::vector<MenuItem> items;  // a popup's items
};

struct MenuTemplate {
    int id = 0;
    std::vector<MenuItem> popups;
};

}  // namespace kalvio::ui
