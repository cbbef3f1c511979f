#include "monitor/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace kalvio::monitor {

bool WriteLines(const std::string& path, const std::vector<std::string>& lines, std::string& error) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::FILE* file = ::fdopen(fd, "w");
    bool written = file != nullptr;
    for (std::size_t i = 0; written && i < lines.size(); ++i)
        written = std::fputs(lines[i].c_str(), file) >= 0 && std::fputc('\n', file) != EOF;
    written = written && std::fflush(file) == 0 && ::fsync(fd) == 0;
    if (!written) error = std::strerror(errno);
    if (file ? std::fclose(file) != 0 : ::close(fd) != 0) written = false;
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        written = false;
    }
    if (!written) ::unlink(temporary.c_str());
    return written;
}

}  // namespace kalvio::monitor
