#pragma once
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "TestEnvironment.h"

namespace kalvio::test {

// A new empty folder, "<parent>/kalvio-<label>-<six characters>", removed with all it holds when
// this goes. Path() is empty when the folder could not be made.
class TempFolder {
public:
    explicit TempFolder(std::string_view label = "test",
                        const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        // Made by the standard library, as Windows has no mkdtemp; a name taken by
        // another folder is passed over.
        static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            std::string name = "kalvio-" + std::string(label) + "-";
            for (int i = 0; i < 6; ++i) name += kLetters[random() % kLetters.size()];
            std::error_code ec;
            if (std::filesystem::create_directory(parent / name, ec)) {
                path_ = parent / name;
                // Private, as mkdtemp makes it: settings and scratch files of one run.
                std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::replace, ec);
            } else if (ec) {
                return;
            }
        }
    }
    ~TempFolder() {
        if (!variable_.empty()) SetEnvironment(variable_.c_str(), before_);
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
        SetEnvironment(variable, path_.string());
    }

private:
    std::filesystem::path path_;
    std::string variable_, before_;
};

}  // namespace kalvio::test
