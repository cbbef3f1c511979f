#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace kalvio::test {

// A new empty folder, "<parent>/kalvio-<label>-XXXXXX", removed with all it holds when
// this goes. Path() is empty when the folder could not be made.
class TempFolder {
public:
    explicit TempFolder(std::string_view label = "test",
                        const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        std::string pattern = (parent / ("kalvio-" + std::string(label) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace kalvio::test
