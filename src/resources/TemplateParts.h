#pragma once
// Short constructors for the controls of a template, so each template reads like its
// table: kind, id, text and the position in dialog units.
#include <string>

#include "ui/Template.h"

namespace kalvio::resources::parts {

using ui::ControlKind;
using ui::ControlTemplate;
using ui::DialogTemplate;

inline constexpr int kOk = 1;      // the button that ends a dialog with the OK result
inline constexpr int kCancel = 2;  // the button that ends it with the cancel result

inline ControlTemplate Control(int id, ControlKind kind, std::string text, int x, int y, int w, int h,
                               unsigned flags = 0) {
    ControlTemplate c;
    c.id = id;
    c.kind = kind;
    c.text = std::move(text);
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    c.flags = flags;
    return c;
}

// A label the code never addresses.
inline ControlTemplate Label(std::string text, int x, int y, int w, int h = 8, unsigned flags = 0) {
    return Control(ui::kStaticId, ControlKind::Static, std::move(text), x, y, w, h, flags);
}
// A static text the code writes to.
inline ControlTemplate Text(int id, std::string text, int x, int y, int w, int h = 8, unsigned flags = 0) {
    return Control(id, ControlKind::Static, std::move(text), x, y, w, h, flags);
}
inline ControlTemplate Edit(int id, int x, int y, int w, int h = 12, unsigned flags = 0) {
    return Control(id, ControlKind::Edit, "", x, y, w, h, flags);
}
inline ControlTemplate Button(int id, std::string text, int x, int y, int w = 50, int h = 14) {
    return Control(id, ControlKind::Button, std::move(text), x, y, w, h);
}
inline ControlTemplate DefaultButton(int id, std::string text, int x, int y, int w = 50, int h = 14) {
    return Control(id, ControlKind::DefaultButton, std::move(text), x, y, w, h);
}
inline ControlTemplate Radio(int id, std::string text, int x, int y, int w, unsigned flags = 0) {
    return Control(id, ControlKind::Radio, std::move(text), x, y, w, 10, flags);
}
inline ControlTemplate Check(int id, std::string text, int x, int y, int w, unsigned flags = 0) {
    return Control(id, ControlKind::Check, std::move(text), x, y, w, 10, flags);
}
// Combo heights are the closed height: the list drops below it.
inline ControlTemplate ComboEdit(int id, int x, int y, int w) {
    return Control(id, ControlKind::ComboEdit, "", x, y, w, 12);
}
inline ControlTemplate IpAddress(int id, int x, int y, int w = 80) {
    return Control(id, ControlKind::IpAddress, "", x, y, w, 12);
}
inline ControlTemplate Group(std::string text, int x, int y, int w, int h, int id = ui::kStaticId) {
    return Control(id, ControlKind::GroupBox, std::move(text), x, y, w, h);
}
inline ControlTemplate Frame(int id, int x, int y, int w, int h, unsigned flags = 0) {
    return Control(id, ControlKind::BlackFrame, "", x, y, w, h, flags);
}
inline ControlTemplate Picture(int imageId, int x, int y, int w, int h, unsigned flags = 0) {
    ControlTemplate c = Control(ui::kStaticId, ControlKind::Picture, "", x, y, w, h, flags);
    c.imageId = imageId;
    return c;
}

// The shell's dialog face: Windows maps it to a TrueType face with Cyrillic whatever the
// language for non-Unicode programs, and scales it cleanly at any resolution.
inline constexpr const char* kDialogFont = "MS Shell Dlg";

inline ui::DialogTemplate Dialog(int id, std::string caption, int w, int h, unsigned flags = ui::kSystemMenu) {
    ui::DialogTemplate d;
    d.id = id;
    d.fontName = kDialogFont;
    d.caption = std::move(caption);
    d.width = w;
    d.height = h;
    d.flags = flags;
    return d;
}

}  // namespace kalvio::resources::parts
