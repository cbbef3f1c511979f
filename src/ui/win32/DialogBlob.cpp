/*
 * Serialises a dialog model into the binary extended template that Windows builds a dialog from.
 * DialogBlob writes the header, the font and then one item per control through Writer, which
 * collects bytes and hands them back as 32-bit words. The format has no field names or offsets, so
 * the order and width of every write is the format itself.
 */
#include "ui/win32/DialogBlob.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "platform/win32/Wide.h"
#include "ui/win32/ControlWindow.h"
#include "ui/win32/DialogFont.h"

namespace kalvio::win32ui {
namespace {

// Appends the template's fields in the order and alignment the dialog manager reads them.
class Writer {
public:
    void Word(std::uint16_t value) { Raw(&value, sizeof value); }
    void Dword(std::uint32_t value) { Raw(&value, sizeof value); }
    // Negative values keep their two's complement bits: -1 is written as 0xFFFF.
    void Short(int value) { Word(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))); }
    void Text(const std::wstring& text) {
        for (wchar_t c : text) Word(static_cast<std::uint16_t>(c));
        Word(0);
    }
    void Byte(std::uint8_t value) { bytes_.push_back(value); }
    // Pads with zeros to a multiple of 4: 26 bytes grow to 28, while 28 stay as they are.
    void AlignDword() {
        while (bytes_.size() % 4) bytes_.push_back(0);
    }
    // Pads first so the division loses nothing: 30 bytes become 32, thus 8 words.
    std::vector<std::uint32_t> Done() {
        AlignDword();
        std::vector<std::uint32_t> out(bytes_.size() / 4);
        std::memcpy(out.data(), bytes_.data(), bytes_.size());
        return out;
    }

private:
    void Raw(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    std::vector<std::uint8_t> bytes_;
};

DWORD DialogStyle(const ui::DialogTemplate& t) {
    // Both font styles include DS_SETFONT, which tells Windows to expect the size, weight, italic,
    // charset and face fields that DialogBlob writes.
    DWORD style = (IsShellDialogFont(t.fontName) ? DS_SHELLFONT : DS_SETFONT) | DS_MODALFRAME | DS_CENTER | WS_POPUP |
                  WS_CAPTION | WS_CLIPSIBLINGS;
    if (t.flags & ui::kSystemMenu) style |= WS_SYSMENU;
    if (t.flags & ui::kMinimizeBox) style |= WS_MINIMIZEBOX;
    return style;
}

DWORD ControlStyle(const ui::ControlTemplate& c, const ControlClass& cls) {
    DWORD style = WS_CHILD | cls.style;
    if (!(c.flags & ui::kHidden)) style |= WS_VISIBLE;
    if (c.flags & ui::kDisabled) style |= WS_DISABLED;
    return style;
}

}  // namespace

std::vector<std::uint32_t> DialogBlob(const ui::DialogTemplate& t) {
    Writer w;
    w.Word(1);       // version
    w.Word(0xFFFF);  // extended
    w.Dword(0);      // help id
    w.Dword((t.flags & ui::kTaskbarButton) ? WS_EX_APPWINDOW : 0);
    w.Dword(DialogStyle(t));
    // Must equal the number of items written below.
    w.Word(static_cast<std::uint16_t>(t.controls.size()));
    w.Short(0);
    w.Short(0);
    w.Short(t.width);
    w.Short(t.height);
    w.Word(0);  // the menu is the window's to attach
    w.Word(0);  // the system's dialog class
    w.Text(platform::win32::Wide(t.caption));
    w.Word(static_cast<std::uint16_t>(t.fontSize));
    w.Word(FW_NORMAL);
    w.Byte(0);  // not italic
    w.Byte(DEFAULT_CHARSET);
    w.Text(platform::win32::Wide(t.fontName));
    // DialogWindow::Init pairs child windows with template controls by position, so items must
    // keep the template's order.
    for (const ui::ControlTemplate& c : t.controls) {
        const ControlClass cls = ControlClassOf(c.kind, c.flags);
        // Texts of varying length leave the position unaligned, but each item must start on a
        // DWORD boundary.
        w.AlignDword();
        w.Dword(0);  // help id
        w.Dword(cls.exStyle);
        w.Dword(ControlStyle(c, cls));
        w.Short(c.x);
        w.Short(c.y);
        w.Short(c.width);
        w.Short(c.height);
        w.Dword(static_cast<std::uint32_t>(c.id));
        w.Text(cls.name);
        w.Text(platform::win32::Wide(c.text));
        w.Word(0);  // no creation data
    }
    return w.Done();
}

}  // namespace kalvio::win32ui
