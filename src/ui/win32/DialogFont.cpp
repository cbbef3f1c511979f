/*
 * Measures a dialog font on screen to get the base units that dialog units scale by.
 */
#include "ui/win32/DialogFont.h"

#include <windows.h>

#include "platform/win32/Wide.h"

namespace kalvio::win32ui {

bool IsShellDialogFont(const std::string& name) { return name == "MS Shell Dlg"; }

ui::BaseUnits MeasureBaseUnits(const ui::DialogTemplate& dialogTemplate) {
    // With DS_SHELLFONT the dialog manager shows "MS Shell Dlg 2"; the units come from it.
    const std::string face = IsShellDialogFont(dialogTemplate.fontName) ? "MS Shell Dlg 2" : dialogTemplate.fontName;
    HDC screen = GetDC(nullptr);
    // Negative asks for character height without internal leading: 8 points at 96 DPI gives -11.
    const int height = -MulDiv(dialogTemplate.fontSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
    HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             platform::win32::Wide(face).c_str());
    HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    static const wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    GetTextExtentPoint32W(screen, kAlphabet, 52, &extent);
    // The font must be out of the device context before it is deleted.
    SelectObject(screen, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    // Dividing by 26 gives twice the average letter width, and the rest rounds: 338 pixels give
    // 13, then 7.
    ui::BaseUnits units{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
    // Failed measurements leave zeros, which fall back to the default units.
    if (units.x <= 0 || units.y <= 0) return ui::BaseUnits{};
    return units;
}

}  // namespace kalvio::win32ui
