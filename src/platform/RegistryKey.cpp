#include "platform/RegistryKey.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace kalvio::platform {
namespace {

namespace fs = std::filesystem;

// A settings file larger than this is not ours; it reads as holding no values.
constexpr std::uintmax_t kMaxFileSize = 64 * 1024;

// Read-modify-write of one file must not interleave, or one writer's value is lost.
std::mutex& FileMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\0': out += "\\0"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case '0': out += '\0'; break;
            default: out += text[i];
        }
    }
    return out;
}

using Values = std::map<std::string, std::string, std::less<>>;

std::optional<Values> Load(const fs::path& file) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec || size > kMaxFileSize) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    Values values;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        values[line.substr(0, eq)] = Unescape(std::string_view(line).substr(eq + 1));
    }
    return values;
}

bool Store(const fs::path& file, const Values& values) {
    std::ostringstream text;
    for (const auto& [name, value] : values) text << name << '=' << Escape(value) << '\n';
    const std::string data = text.str();
    fs::path temp = file;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace

RegistryKey::RegistryKey(std::string_view keyName) {
    std::string_view rest = keyName;
    constexpr std::string_view software = "Software\\";
    if (rest.substr(0, software.size()) == software) rest.remove_prefix(software.size());
    fs::path relative;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find('\\', start);
        if (end == std::string_view::npos) end = rest.size();
        std::string part(rest.substr(start, end - start));
        if (!part.empty() && part != "." && part != "..") relative /= part;
        start = end + 1;
    }
    file_ = SettingsRoot() / relative;
    file_ += ".conf";
}

fs::path RegistryKey::SettingsRoot() {
    if (const char* own = std::getenv("KALVIO_CONFIG_HOME"); own && *own) return own;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".config";
}

bool RegistryKey::Exists() const {
    std::error_code ec;
    return fs::is_regular_file(file_, ec) && ::access(file_.c_str(), R_OK | W_OK) == 0;
}

bool RegistryKey::CreateParent() const {
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    return fs::is_directory(file_.parent_path(), ec);
}

bool RegistryKey::Create() const {
    std::lock_guard lock(FileMutex());
    std::error_code ec;
    if (fs::exists(file_, ec)) return true;
    return Store(file_, {});
}

std::optional<std::string> RegistryKey::Read(std::string_view name, std::size_t bufferSize) const {
    std::lock_guard lock(FileMutex());
    auto values = Load(file_);
    if (!values) return std::nullopt;
    auto it = values->find(name);
    if (it == values->end() || it->second.size() + 1 > bufferSize) return std::nullopt;
    return it->second;
}

bool RegistryKey::Write(std::string_view name, std::string_view value) const {
    return Write({{std::string(name), std::string(value)}});
}

bool RegistryKey::Write(const std::vector<std::pair<std::string, std::string>>& changes) const {
    for (const auto& [name, value] : changes) {
        if (name.empty() || name.find_first_of("=\n\r") != std::string::npos) return false;
    }
    std::lock_guard lock(FileMutex());
    std::error_code ec;
    Values values;
    if (fs::exists(file_, ec)) {
        if (auto loaded = Load(file_)) values = std::move(*loaded);
    }
    for (const auto& [name, value] : changes) values[name] = value;
    return Store(file_, values);
}

}  // namespace kalvio::platform
