#pragma once
#include <windows.h>

#include <string>

namespace kalvio::win32ui {

// The system's IP address control read and set as text, like an edit: its four fields
// joined by dots, "" when all are blank. A blank field stays blank in the text (so an
// address typed halfway never reads as a complete one); a field of the model's text that
// is not a number shows blank, one above 255 shows 255, as the control keeps its fields.
std::string IpAddressText(HWND control);
void SetIpAddressText(HWND control, const std::string& text);

}  // namespace kalvio::win32ui
