#include "ui/PngFile.h"

#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ReplaceFile.h"

// No libpng for the Windows build: a PNG is a signature and three chunks, the picture
// itself deflated by zlib, which is all a true-colour image without options needs.
namespace kalvio::ui {

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = ::crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

// Each row of RGB bytes after a filter byte of 0 (none).
std::optional<Bytes> Deflated(const Image& image) {
    Bytes raw;
    raw.reserve(static_cast<std::size_t>(image.Height()) * (1 + 3 * static_cast<std::size_t>(image.Width())));
    const auto& pixels = image.Pixels();
    for (int y = 0; y < image.Height(); ++y) {
        raw.push_back(0);
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb& p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width()) + x];
            raw.insert(raw.end(), {p.r, p.g, p.b});
        }
    }
    uLongf size = ::compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    if (::compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        return std::nullopt;
    packed.resize(size);
    return packed;
}

}  // namespace

int SavePng(const Image& image, const std::filesystem::path& path) {
    if (image.Empty()) return EINVAL;
    const auto deflated = Deflated(image);
    if (!deflated) return ENOMEM;
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    PutBigEndian(header, static_cast<std::uint32_t>(image.Width()));
    PutBigEndian(header, static_cast<std::uint32_t>(image.Height()));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, no interlace
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", *deflated);
    PutChunk(file, "IEND", {});

    return platform::ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()),
                                 platform::FileAccess::Document)
        .error;
}

}  // namespace kalvio::ui
