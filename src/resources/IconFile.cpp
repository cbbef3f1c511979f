/*
 * Builds the bytes of an icon file in memory: a directory, one entry for each image, then the
 * bitmaps in the same order. WindowsIconFile goes over the images twice, because the entries state
 * sizes and offsets of data that is not yet written. ImageBytes predicts those sizes, and PutImage
 * must append exactly that many bytes, or the offsets of later images point to the wrong place. An
 * empty list gives only the directory header.
 */
#include "resources/IconFile.h"

#include <cstdint>

namespace kalvio::resources {

namespace {

constexpr std::uint32_t kDirectorySize = 6;
constexpr std::uint32_t kEntrySize = 16;
constexpr std::uint32_t kBitmapHeaderSize = 40;

// Writes the low byte first whatever the byte order of the machine, and drops bits above 16:
// 0x1234 becomes 0x34, 0x12.
void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Each row of the 1-bit transparency mask is padded to whole 32-bit words.
std::uint32_t MaskRowBytes(int width) { return static_cast<std::uint32_t>((width + 31) / 32 * 4); }

// For a side of 16: 40 + 16 * 16 * 4 + 4 * 16 = 1128 bytes. The width also stands for the height.
std::uint32_t ImageBytes(const ui::Image& image) {
    const auto side = static_cast<std::uint32_t>(image.Width());
    return kBitmapHeaderSize + side * side * 4 + MaskRowBytes(image.Width()) * side;
}

void PutImage(std::string& out, const ui::Image& image) {
    const int side = image.Width();
    Put32(out, kBitmapHeaderSize);
    Put32(out, static_cast<std::uint32_t>(side));
    Put32(out, static_cast<std::uint32_t>(side * 2));  // the colours and the mask, stacked
    Put16(out, 1);                                     // planes
    Put16(out, 32);                                    // bits a pixel
    Put32(out, 0);                                     // uncompressed
    // Colours and mask without the header: 1128 - 40 = 1088 for a side of 16.
    Put32(out, ImageBytes(image) - kBitmapHeaderSize);
    for (int unused = 0; unused < 4; ++unused) Put32(out, 0);  // resolution and palette
    // Rows bottom-up, each pixel blue, green, red, alpha.
    for (int y = side - 1; y >= 0; --y)
        for (int x = 0; x < side; ++x) {
            const ui::Rgb pixel = image.Pixel(x, y);
            out += static_cast<char>(pixel.b);
            out += static_cast<char>(pixel.g);
            out += static_cast<char>(pixel.r);
            out += static_cast<char>(0xFF);
        }
    out.append(static_cast<std::size_t>(MaskRowBytes(side)) * static_cast<std::size_t>(side), '\0');  // all opaque
}

}  // namespace

std::string WindowsIconFile(const std::vector<ui::Image>& images) {
    std::string out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // an icon, not a cursor
    Put16(out, static_cast<std::uint32_t>(images.size()));
    // The first bitmap begins after all entries: with two images at 6 + 2 * 16 = 38. If the first
    // has a side of 16, the second begins at 38 + 1128 = 1166.
    std::uint32_t offset = kDirectorySize + kEntrySize * static_cast<std::uint32_t>(images.size());
    for (const ui::Image& image : images) {
        const int side = image.Width();
        out += static_cast<char>(side >= 256 ? 0 : side);  // 0 stands for 256
        out += static_cast<char>(side >= 256 ? 0 : side);
        out += '\0';  // no palette
        out += '\0';
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, ImageBytes(image));
        Put32(out, offset);
        offset += ImageBytes(image);
    }
    for (const ui::Image& image : images) PutImage(out, image);
    return out;
}

}  // namespace kalvio::resources
