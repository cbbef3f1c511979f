/*
 * Encodes the image to PNG in memory with libpng's simplified API and only then hands the bytes to
 * ReplaceFile, so an encoding failure returns before the path is touched. An empty image gives
 * EINVAL and a failed encoding EIO.
 */
#include "ui/PngFile.h"

#include <png.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/ReplaceFile.h"

namespace kalvio::ui {

namespace {

std::vector<png_byte> RgbBytes(const Image& image) {
    std::vector<png_byte> bytes;
    bytes.reserve(image.Pixels().size() * 3);
    for (const Rgb& p : image.Pixels()) bytes.insert(bytes.end(), {p.r, p.g, p.b});
    return bytes;
}

// The picture as the bytes of a PNG file; empty when libpng refused it.
std::string Encoded(const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width());
    png.height = static_cast<png_uint_32>(image.Height());
    png.format = PNG_FORMAT_RGB;
    const std::vector<png_byte> pixels = RgbBytes(image);
    png_alloc_size_t size = 0;
    std::string bytes;
    // With a null buffer this call only computes the size, and the second one writes. Row stride 0
    // means tightly packed rows, as RgbBytes lays them out.
    if (png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr) != 0) {
        bytes.resize(size);
        if (png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels.data(), 0, nullptr) == 0) bytes.clear();
    }
    png_image_free(&png);
    return bytes;
}

}  // namespace

int SavePng(const Image& image, const std::filesystem::path& path) {
    if (image.Empty()) return EINVAL;
    const std::string bytes = Encoded(image);
    if (bytes.empty()) return EIO;
    return platform::ReplaceFile(path, bytes, platform::FileAccess::Document).error;
}

}  // namespace kalvio::ui
