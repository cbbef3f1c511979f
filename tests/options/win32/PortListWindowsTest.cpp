// The connection dialog's port list on Windows: the fixed COM1..COM8 and the ports of the
// system's serial-port map, each shown once.
#include <windows.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScratchSettingsRoot.h"
#include "ScriptedFixture.h"
#include "options/ConnectDlg.h"
#include "resources/Resources.h"
#include "resources/ids/ConnectionIds.h"

namespace kalvio::test {
namespace {

using namespace ids::connection;
namespace script = ui::script;

// Under this key each value's name is a device and its text is the port name.
constexpr const wchar_t* kSerialMap = L"HARDWARE\\DEVICEMAP\\SERIALCOMM";

// Ports in the system's map, as a driver enters them, for the test's life; no device
// with a name of its own stands behind them.
class MappedPorts {
public:
    // An existing key is opened as it is; volatile matters only when the key is created here, and
    // then it does not outlive a restart. Writing under HKEY_LOCAL_MACHINE needs elevated rights,
    // and a refusal shows in Ok().
    explicit MappedPorts(std::vector<std::pair<std::wstring, std::wstring>> ports) : ports_(std::move(ports)) {
        ok_ = ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSerialMap, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, &map_, nullptr) == ERROR_SUCCESS;
        // After the first failure the && skips the remaining writes, so a key that did not open is
        // never written to. The size is in bytes with the closing zero: "COM12" gives (5 + 1) * 2
        // = 12.
        for (const auto& [device, port] : ports_)
            ok_ = ok_ && ::RegSetValueExW(map_, device.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                                          static_cast<DWORD>((port.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    // Takes out only the values named in ports_ and leaves the key, which may hold the machine's
    // real ports.
    ~MappedPorts() {
        if (!map_) return;
        for (const auto& [device, port] : ports_) ::RegDeleteValueW(map_, device.c_str());
        ::RegCloseKey(map_);
    }
    // A copy would delete the values and close the handle a second time.
    MappedPorts(const MappedPorts&) = delete;
    MappedPorts& operator=(const MappedPorts&) = delete;
    bool Ok() const { return ok_; }

private:
    std::vector<std::pair<std::wstring, std::wstring>> ports_;
    HKEY map_ = nullptr;
    bool ok_ = false;
};

class PortList : public ScriptedTest {
protected:
    PortList() { resources::InstallResources(); }
    ScratchSettingsRoot settings;
};

TEST_F(PortList, ShowsEachPortOnceInItsOrder) {
    // COM3 is also one of the fixed eight and must not appear twice; COM12 can come only from the
    // map.
    const MappedPorts mapped({{L"\\Device\\KalvioTest3", L"COM3"}, {L"\\Device\\KalvioTest12", L"COM12"}});
    ASSERT_TRUE(mapped.Ok());
    std::vector<std::string> items;
    // The items are copied while the dialog is open, as it is a temporary that is gone after
    // RunModal.
    backend.OnOpen(kTemplate,
                   {script::Do([&](ui::Dialog& d) { items = d.Items(kPortCombo); }), script::Click(ui::kIdCancel)});
    options::CConnectDlg().RunModal();
    for (const std::string& item : items) EXPECT_EQ(std::count(items.begin(), items.end(), item), 1) << item;
    const std::vector<std::string> fixed = {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"};
    // At least nine, not exactly, since the machine may have ports of its own. It also keeps the
    // comparison and the search from index 8 within the list.
    ASSERT_GE(items.size(), fixed.size() + 1);
    EXPECT_TRUE(std::equal(fixed.begin(), fixed.end(), items.begin()));
    EXPECT_NE(std::find(items.begin() + static_cast<long>(fixed.size()), items.end(), "COM12"), items.end());
}

}  // namespace
}  // namespace kalvio::test
