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
        if (!variable_.empty()) ::setenv(variable_.c_str(), before_.c_str(), 1);
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

    // Points the environment variable `variable` at the folder while this lives; the value
    // it had comes back before the folder goes. For one variable.
    void NameIn(const char* variable) {
        const char* before = std::getenv(variable);
        variable_ = variable;
        before_ = before ? before : "";
        ::setenv(variable, path_.c_str(), 1);
    }

private:
    std::filesystem::path path_;
    std::string variable_, before_;
};

}  // namespace kalvio::test
