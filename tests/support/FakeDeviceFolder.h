#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace kalvio::test {

// A device folder of the test's own, named by KALVIO_DEVICE_ROOT while this lives:
// plain files stand in for device nodes, and serial/by-id holds relative links to
// them as udev makes them.
class FakeDeviceFolder {
public:
    FakeDeviceFolder() {
        const char* own = std::getenv("KALVIO_DEVICE_ROOT");
        previous_ = own ? own : "";
        std::string pattern = std::filesystem::temp_directory_path().string() + "/kalvio-dev-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) root_ = pattern;
        ::setenv("KALVIO_DEVICE_ROOT", root_.c_str(), 1);
    }
    ~FakeDeviceFolder() {
        ::setenv("KALVIO_DEVICE_ROOT", previous_.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    FakeDeviceFolder(const FakeDeviceFolder&) = delete;
    FakeDeviceFolder& operator=(const FakeDeviceFolder&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    std::filesystem::path AddNode(const std::string& name,
                                  std::filesystem::perms perms = std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::owner_write) {
        const auto node = root_ / name;
        std::ofstream(node).close();
        std::filesystem::permissions(node, perms);
        return node;
    }
    std::filesystem::path AddStableName(const std::string& linkName, const std::string& nodeName) {
        const auto folder = root_ / "serial" / "by-id";
        std::filesystem::create_directories(folder);
        std::filesystem::create_symlink(std::filesystem::path("../..") / nodeName, folder / linkName);
        return folder / linkName;
    }
    // What a pulled adapter leaves: neither its node nor its links.
    void Unplug(const std::string& nodeName) {
        std::error_code ec;
        std::filesystem::remove(root_ / nodeName, ec);
        std::filesystem::remove_all(root_ / "serial", ec);
    }

private:
    std::string previous_;
    std::filesystem::path root_;
};

}  // namespace kalvio::test
