#pragma once
#include <string>
#include <vector>

#include "ui/Image.h"
#include "ui/Template.h"

namespace kalvio::ui {

// Where the window layer finds numbered resources. The resources library fills this in at
// start-up (the layer does not link it), so menus, pictures and icons named by a template
// can be loaded when a dialog is built. Any entry may be left empty.
struct ResourceProvider {
    const DialogTemplate& (*dialogTemplate)(int id) = nullptr;
    const MenuTemplate& (*menu)(int id) = nullptr;
    std::string (*string)(int id) = nullptr;
    Image (*bitmap)(int id) = nullptr;
    std::vector<int> (*dialogIds)() = nullptr;
    Image (*icon)(int id) = nullptr;  // when empty, icons are looked up as bitmaps
};

void InstallResources(const ResourceProvider& provider);
ResourceProvider Resources();

// The menu or bitmap with that number, or nothing when no provider knows it.
const MenuTemplate* FindMenu(int id);
Image FindBitmap(int id);
Image FindIcon(int id);

// The caption of every message box.
std::string ApplicationTitle();
void SetApplicationTitle(std::string title);

}  // namespace kalvio::ui
