#pragma once
#include <functional>

#include "ui/Image.h"
#include "ui/Template.h"

namespace kalvio::resources {

// What a builder file builds is registered beside its builder, by one of these at
// namespace scope; the resource table builds each on first use and finds it by id.
// The library is linked whole, so the linker leaves no registration out.
struct DialogRegistration {
    explicit DialogRegistration(ui::DialogTemplate (*build)());
};
struct MenuRegistration {
    MenuRegistration(int id, ui::MenuTemplate (*build)());
};
struct BitmapRegistration {
    BitmapRegistration(int id, std::function<ui::Image()> build);
};

}  // namespace kalvio::resources
