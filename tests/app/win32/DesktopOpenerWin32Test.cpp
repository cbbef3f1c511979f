// The desktop opener of Windows: the shell's "open", against a viewer this test
// registers for a kind of file of its own (through the classes root, which Windows keeps
// among the user's own classes; removed again).
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "ScratchDirectory.h"
#include "app/DocumentOpener.h"

namespace kalvio::test {

using namespace app;
namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kExtension = L".kalvio-help-test";
constexpr const wchar_t* kKind = L"KalvioHelpTest";

void SetDefault(const std::wstring& key, const std::wstring& value) {
    HKEY opened = nullptr;
    ASSERT_EQ(
        ::RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr),
        ERROR_SUCCESS);
    ::RegSetValueExW(opened, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(opened);
}

class ShellOpen : public InScratchDirectory {
protected:
    // The viewer copies the document it is given to "shown" in the scratch folder.
    void RegisterViewer() {
        wchar_t system[MAX_PATH];
        ASSERT_GT(::GetSystemDirectoryW(system, MAX_PATH), 0u);
        const std::wstring command =
            L"\"" + std::wstring(system) + L"\\cmd.exe\" /c copy \"%1\" \"" + (dir_ / "shown").wstring() + L"\"";
        SetDefault(kExtension, L"KalvioHelpTest");
        SetDefault(std::wstring(kKind) + L"\\shell\\open\\command", command);
    }
    void TearDown() override {
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kExtension);
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kKind);
        InScratchDirectory::TearDown();
    }
    // The viewer runs on after the shell has answered.
    bool Shown() const {
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(dir_ / "shown") && std::chrono::steady_clock::now() < bound)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return fs::exists(dir_ / "shown");
    }
};

// A name with blanks and Cyrillic, relative to the working directory, as the help
// file's own name is: the viewer gets that one file.
TEST_F(ShellOpen, HandsTheDocumentToTheViewerForItsKind) {
    RegisterViewer();
    const fs::path document = fs::path(u8"Справка 1.1.4.kalvio-help-test");
    Touch(document, "the guide");
    EXPECT_TRUE(DesktopOpener().Open(document));
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Read(dir_ / "shown"), "the guide");
}

TEST_F(ShellOpen, FailsForAMissingDocumentOrAKindWithoutAViewer) {
    RegisterViewer();
    EXPECT_FALSE(DesktopOpener().Open("missing.kalvio-help-test"));
    Touch("guide.kalvio-unknown-kind");
    EXPECT_FALSE(DesktopOpener().Open("guide.kalvio-unknown-kind"));
}

}  // namespace
}  // namespace kalvio::test
