#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"

namespace kalvio::test {

// A device folder of the test's own, named by KALVIO_DEVICE_ROOT while this lives:
// plain files stand in for device nodes, and serial/by-id holds relative links to
// them as udev makes them.
class FakeDeviceFolder {
public:
    FakeDeviceFolder() { root_.NameIn("KALVIO_DEVICE_ROOT"); }
    FakeDeviceFolder(const FakeDeviceFolder&) = delete;
    FakeDeviceFolder& operator=(const FakeDeviceFolder&) = delete;

    const std::filesystem::path& Root() const { return root_.Path(); }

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
    TempFolder root_{"dev"};
};

}  // namespace kalvio::test
