// Where a pulled adapter's port comes back: under its own name, or under the stable name
// that led to the same device while it was open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "link/PortPlace.h"
#include "platform/SerialPortList.h"

namespace kalvio::test {
namespace {

namespace fs = std::filesystem;

class PortPlaceTest : public ::testing::Test {
protected:
    PortPlaceTest() : root(platform::DeviceRoot()) { fs::create_directories(root / "serial" / "by-id"); }
    ~PortPlaceTest() override {
        std::error_code ignored;
        for (const char* name : {"ttyUSB0", "ttyUSB1", "serial"}) fs::remove_all(root / name, ignored);
    }
    void Plug(const char* node) { std::ofstream(root / node) << ""; }
    void Unplug(const char* node) { fs::remove(root / node); }
    void LinkStable(const char* node) {
        std::error_code ignored;
        fs::remove(Stable(), ignored);
        fs::create_symlink(root / node, Stable());
    }
    std::string Stable() const { return (root / "serial" / "by-id" / "usb-FTDI_FT232R_A50285BI-if00-port0").string(); }
    std::string Node(const char* node) const { return (root / node).string(); }

    fs::path root;
};

TEST_F(PortPlaceTest, AdapterBackUnderItsNameOrUnderAnotherWithTheSameStableName) {
    Plug("ttyUSB0");
    LinkStable("ttyUSB0");
    const link::PortPlace place{Node("ttyUSB0"), link::StableNameOf(Node("ttyUSB0"))};
    EXPECT_EQ(place.stable, Stable());
    std::string open;
    EXPECT_TRUE(link::PortBack(place, &open));
    EXPECT_EQ(open, Node("ttyUSB0"));

    // Pulled: the node and its link lead nowhere.
    Unplug("ttyUSB0");
    EXPECT_FALSE(link::PortBack(place));

    // Back under another kernel name: found by its stable name, opened by it.
    Plug("ttyUSB1");
    LinkStable("ttyUSB1");
    EXPECT_TRUE(link::PortBack(place, &open));
    EXPECT_EQ(open, Stable());

    // Another adapter under the old name: the port's own name comes first.
    Plug("ttyUSB0");
    EXPECT_TRUE(link::PortBack(place, &open));
    EXPECT_EQ(open, Node("ttyUSB0"));
}

TEST_F(PortPlaceTest, PortOutsideTheDeviceFolderIsBackWhenItsPathIs) {
    const fs::path outside = root.parent_path() / "kalvio-line";
    const link::PortPlace place{outside.string(), ""};
    EXPECT_FALSE(link::PortBack(place));
    std::ofstream(outside) << "";
    EXPECT_TRUE(link::PortBack(place));
    fs::remove(outside);
}

}  // namespace
}  // namespace kalvio::test
