#pragma once
#include "ui/Template.h"

// Two small templates that use every kind of control, for the layer's own tests and for
// pictures of the renderer before the application's resources exist.
namespace kalvio::test::samples {

enum : int {
    kChoiceDialog = 9001,
    kLabel = 3005,
    kFirstRadio = 3003,
    kSecondRadio = 3002,
    kApply = 3000,
    kCancel = 3001,
    kRemember = 3004,

    kPanelDialog = 9002,
    kPanelMenu = 9100,
    kPicture = 9200,
    kGroup = 3009,
    kLampA = 3010,
    kLampB = 3011,
    kCount = 3020,
    kName = 3021,
    kAddress = 3022,
    kSpeed = 3023,
    kPort = 3024,
    kList = 3025,
    kProgress = 3026,
    kScroll = 3027,
    kLogo = 3028,
    kRead = 3029,
    kState = 3030,
    kSecondGroupRadio = 3031,
    kThirdGroupRadio = 3032,

    kStart = 3101,
    kStop = 3102,
    kExit = 3103,
    kAbout = 3104,
};

const ui::DialogTemplate& ChoiceTemplate();
const ui::DialogTemplate& PanelTemplate();
const ui::MenuTemplate& PanelMenu();
// Registers the panel's menu and picture with the window layer.
void InstallSampleResources();

}  // namespace kalvio::test::samples
