/*
 * Saves a picture as an RGB PNG so that the target path holds either its old content or the
 * complete new file. The data goes to a temporary file, is synced to disk and only then renamed
 * over the target; failures come back as errno values.
 */
#include "platform/ui/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kalvio::ui {

namespace {

std::vector<png_byte> RgbBytes(const Image& image) {
    std::vector<png_byte> bytes;
    bytes.reserve(image.Pixels().size() * 3);
    for (const Rgb& p : image.Pixels()) bytes.insert(bytes.end(), {p.r, p.g, p.b});
    return bytes;
}

// The picture into an open file; errno of the failure, else 0.
int WriteTo(std::FILE* file, const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width());
    png.height = static_cast<png_uint_32>(image.Height());
    png.format = PNG_FORMAT_RGB;
    const std::vector<png_byte> bytes = RgbBytes(image);
    // Cleared first, so a libpng failure that sets no errno is recognised and reported as EIO.
    errno = 0;
    // A row stride of 0 means tightly packed rows, as RgbBytes makes them: a 2 by 2 picture is 12
    // bytes, 6 to a row.
    const bool written = png_image_write_to_stdio(&png, file, 0, bytes.data(), 0, nullptr) != 0;
    png_image_free(&png);
    if (!written) return errno != 0 ? errno : EIO;
    if (std::fflush(file) != 0 || ::fsync(::fileno(file)) != 0) return errno;
    return 0;
}

}  // namespace

int SavePng(const Image& image, const std::filesystem::path& path) {
    if (image.Empty()) return EINVAL;
    // The temporary file lies beside the target, because rename cannot cross file systems.
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return errno;
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        // Kept before the cleanup calls, which may change errno.
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return error;
    }
    // mkstemp makes the file private; a picture is an ordinary document.
    ::fchmod(fd, 0644);
    int error = WriteTo(file, image);
    // Closing can still report a write error, but an earlier error takes precedence.
    if (std::fclose(file) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temporary.c_str());
    return error;
}

}  // namespace kalvio::ui
