/*
 * Reads and writes the system's IP address control through the text of its edit fields. Text set
 * by the caller is split at the dots, each part is normalised, and the result is compared with
 * what the control shows before a field is written. Reading joins the fields again, so both
 * directions share one form.
 */
#include "ui/win32/IpAddressField.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/win32/Wide.h"
#include "ui/win32/ControlWindow.h"

namespace kalvio::win32ui {
namespace {

using Fields = std::array<std::string, 4>;

// The control's four edit fields, left to right.
std::vector<HWND> FieldWindows(HWND control) {
    std::vector<HWND> fields;
    for (HWND child = GetWindow(control, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        fields.push_back(child);
    // Sibling order need not be the visual order, so the fields are sorted by their left edge on
    // the screen.
    std::sort(fields.begin(), fields.end(), [](HWND a, HWND b) {
        RECT ra, rb;
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.left < rb.left;
    });
    return fields;
}

// A field as the control would show it: digits without leading zeros, at most 255 as the
// control itself saturates them, or blank.
std::string FieldOf(const std::string& part) {
    if (part.empty() || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
    const std::size_t digits = part.find_first_not_of('0');
    if (digits == std::string::npos) return "0";
    // More than three significant digits saturate before std::stoi, which therefore cannot
    // overflow: "0012" gives "12", "1234" gives "255".
    if (part.size() - digits > 3) return "255";
    return std::to_string(std::min(std::stoi(part.substr(digits)), 255));
}

Fields Split(const std::string& text) {
    Fields fields;
    std::size_t start = 0;
    // The start check ends the loop once the last part is taken, as substr throws beyond the end;
    // "10..5" gives "10", blank, "5", blank, and a fifth part is ignored.
    for (std::size_t i = 0; i < fields.size() && start <= text.size(); ++i) {
        const std::size_t dot = std::min(text.find('.', start), text.size());
        fields[i] = FieldOf(text.substr(start, dot - start));
        start = dot + 1;
    }
    return fields;
}

std::string Join(const Fields& fields) {
    if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); })) return {};
    return fields[0] + '.' + fields[1] + '.' + fields[2] + '.' + fields[3];
}

}  // namespace

std::string IpAddressText(HWND control) {
    Fields fields;
    const std::vector<HWND> windows = FieldWindows(control);
    for (std::size_t i = 0; i < fields.size() && i < windows.size(); ++i) fields[i] = WindowText(windows[i]);
    return Join(fields);
}

void SetIpAddressText(HWND control, const std::string& text) {
    const Fields wanted = Split(text);
    if (IpAddressText(control) == Join(wanted)) return;
    const std::vector<HWND> windows = FieldWindows(control);
    for (std::size_t i = 0; i < wanted.size() && i < windows.size(); ++i)
        if (WindowText(windows[i]) != wanted[i]) SetWindowTextW(windows[i], platform::win32::Wide(wanted[i]).c_str());
}

}  // namespace kalvio::win32ui
