/*
 * Builds the two dialog templates, the menu and the picture that the window layer's tests run on,
 * and registers lookup functions for them. Templates refer to the menu and picture by id, so a
 * dialog gets them through the functions handed over in InstallSampleResources. The fixtures call
 * that in their constructors, ahead of the dialogs their tests create. Tests assert on the initial
 * texts, flags and coordinates given here, so a change to a row can break them.
 */
#include "SampleDialogs.h"

#include "ui/Dialog.h"
#include "ui/ResourceProvider.h"

namespace kalvio::test::samples {

using ui::ControlKind;

const ui::DialogTemplate& ChoiceTemplate() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const ui::DialogTemplate t{
        kChoiceDialog,
        "Выбор устройства - Kalvio",
        170,
        95,
        "MS Sans Serif",
        8,
        0,
        0,
        ui::kSystemMenu,
        {
            {kLabel, ControlKind::Static, "Введите тип устройства", 15, 10, 140, 8},
            {kFirstRadio, ControlKind::Radio, "БИ - К4", 20, 25, 120, 10, ui::kGroupStart},
            {kSecondRadio, ControlKind::Radio, "ДЕКТА 05 / БС-К4", 20, 40, 120, 10},
            {kRemember, ControlKind::Check, "Запомнить выбор", 20, 55, 120, 10, ui::kGroupStart},
            {kApply, ControlKind::DefaultButton, "Применить", 20, 72, 60, 14},
            {kCancel, ControlKind::Button, "Отмена", 90, 72, 60, 14},
        }};
    return t;
}

// The headings carry id 0; the ids of the nested items are what a dialog's OnCommand receives.
const ui::MenuTemplate& PanelMenu() {
    static const ui::MenuTemplate m{
        kPanelMenu,
        {
            {0, "Команды", {{kStart, "Запустить", {}}, {kStop, "Остановить", {}}, {0, "", {}}, {kExit, "Выход", {}}}},
            {0, "Помощь", {{kAbout, "О программе...", {}}}},
        }};
    return m;
}

// No row is a DefaultButton, which the test of Enter without one relies on. The rectangles of the
// lamps and the starting texts of kCount and kState are also asserted on in tests.
const ui::DialogTemplate& PanelTemplate() {
    static const ui::DialogTemplate t{
        kPanelDialog,
        "Панель - Kalvio",
        300,
        210,
        "MS Sans Serif",
        8,
        kPanelMenu,
        kPicture,
        ui::kSystemMenu,
        {
            {kGroup, ControlKind::GroupBox, "Состояние ", 7, 5, 140, 60},
            {kLampA, ControlKind::BlackFrame, "", 15, 20, 15, 13},
            {kLampB, ControlKind::BlackFrame, "", 40, 20, 15, 13},
            {ui::kStaticId, ControlKind::Static, "Концентрация", 15, 42, 55, 8},
            {kState, ControlKind::Static, "0", 75, 42, 30, 8, ui::kCenter},
            {kLogo, ControlKind::Picture, "", 160, 8, 40, 30, 0, kPicture},
            {ui::kStaticId, ControlKind::Static, "Количество регистров", 7, 72, 80, 8},
            {kCount, ControlKind::Edit, "10", 90, 70, 40, 12, ui::kNumber},
            {kName, ControlKind::Edit, "", 140, 70, 60, 12},
            {kAddress, ControlKind::IpAddress, "192.168.1.100", 210, 70, 80, 12},
            {kSpeed, ControlKind::ComboList, "", 7, 88, 60, 60},
            {kPort, ControlKind::ComboEdit, "COM1", 75, 88, 60, 60},
            {kSecondGroupRadio, ControlKind::Radio, "COM", 150, 88, 40, 10, ui::kGroupStart},
            {kThirdGroupRadio, ControlKind::Radio, "TCP/IP", 195, 88, 50, 10},
            {kList, ControlKind::ListView, "", 7, 105, 286, 60},
            {kProgress, ControlKind::Progress, "", 7, 170, 140, 10},
            {kScroll, ControlKind::ScrollBar, "", 155, 170, 138, 8},
            {kRead, ControlKind::Button, "Чтение", 233, 188, 60, 14},
            {ui::kIdCancel, ControlKind::Button, "Выход", 165, 188, 60, 14},
        }};
    return t;
}

namespace {
// Every id but kPanelDialog gives the choice template, so an unknown id is not reported.
const ui::DialogTemplate& TemplateById(int id) { return id == kPanelDialog ? PanelTemplate() : ChoiceTemplate(); }
const ui::MenuTemplate& MenuById(int) { return PanelMenu(); }
std::vector<int> DialogIds() { return {kChoiceDialog, kPanelDialog}; }

ui::Image Bitmap(int id) {
    // Any other id gets a default-constructed image.
    if (id != kPicture) return {};
    ui::Image image(32, 32, {192, 192, 192});
    image.Fill({4, 4, 28, 28}, {0, 128, 0});
    image.Line(4, 4, 28, 28, {255, 255, 255});
    return image;
}
}  // namespace

// Runs more than once per test, as both fixture constructors call it; each call hands over the
// same functions.
void InstallSampleResources() {
    ui::ResourceProvider provider;
    provider.dialogTemplate = &TemplateById;
    provider.menu = &MenuById;
    provider.bitmap = &Bitmap;
    provider.dialogIds = &DialogIds;
    ui::InstallResources(provider);
}

}  // namespace kalvio::test::samples
