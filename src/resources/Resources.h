#pragma once
#include <string>
#include <vector>

#include "ui/Image.h"
#include "ui/Template.h"

namespace kalvio::resources {

// The numbered resources the dialogs are built from. An unknown id gives an empty
// template, menu, string or image (id 0, no controls), never a crash.
const ui::DialogTemplate& DialogTemplateById(int id);
const ui::MenuTemplate& MenuById(int id);
std::string StringById(int id);
ui::Image BitmapById(int id);
ui::Image IconById(int id);
std::vector<int> AllDialogTemplateIds();

// The program's icon at a size in pixels; also drawn into the desktop's icon files, at
// each of the sizes desktops ask for.
ui::Image ApplicationIcon(int size);
inline constexpr int kApplicationIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Makes these resources the ones the window layer loads menus, pictures and icons from.
void InstallResources();

// The colour of a dialog's face, which the legend strokes and lamps are drawn on.
inline constexpr ui::Rgb kDialogFace{240, 240, 240};

}  // namespace kalvio::resources
