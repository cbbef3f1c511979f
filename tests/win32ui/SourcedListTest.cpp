// A list view whose rows a source holds, in a native window: the list is told the count
// only, asks for the cells it shows, and the row the user goes to reaches the dialog.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "NativeRun.h"
#include "NativeUser.h"
#include "WindowShot.h"
#include "ui/PngFile.h"
#include "platform/win32/Wide.h"
#include "ui/win32/Win32Backend.h"
#include "resources/Resources.h"
#include "resources/ids/ServiceJournalIds.h"

namespace kalvio::test {
namespace {

namespace id = ids::service_journal;

class NumberedRows : public ui::RowSource {
public:
    static constexpr std::size_t kRows = 100000;
    std::size_t Count() const override { return kRows; }
    std::vector<std::string> Cells(std::size_t row) const override {
        return {"строка " + std::to_string(row), "ячейка 2 строки " + std::to_string(row)};
    }
};

// The record window's template with two columns and the numbered rows.
class SourcedListDialog : public ui::Dialog {
public:
    SourcedListDialog() : Dialog(resources::DialogTemplateById(id::kTemplate)) {}

protected:
    void OnInitDialog() override {
        SetColumns(id::kList, {{"Номер", 120}, {"Текст", 240}});
        SetRowSource(id::kList, std::make_shared<NumberedRows>(), 2);
    }
};

std::string CellText(HWND list, int row, int column) {
    wchar_t text[128] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = static_cast<int>(std::size(text));
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return platform::win32::Utf8(text);
}

TEST(NativeSourcedList, ShowsTheSourcesRowsAndTakesTheRowTheUserGoesTo) {
    resources::InstallResources();
    win32ui::Win32Backend backend;
    SourcedListDialog dialog;
    int count = 0, selected = -1;
    std::string last, chosen;
    RunNative(dialog, [&](HWND window) {
        const NativeUser user(window);
        HWND list = user.Control(id::kList);
        count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        selected = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        last = CellText(list, NumberedRows::kRows - 1, 1);
        user.Click(id::kList);
        user.Press(VK_END);
        WaitFor([&] { return dialog.Selection(id::kList) == static_cast<int>(NumberedRows::kRows) - 1; });
        chosen = dialog.Cell(id::kList, dialog.Selection(id::kList), 0);
        // With KALVIO_SHOTS naming a folder: the window's picture there, to be looked at.
        if (const char* folder = std::getenv("KALVIO_SHOTS"); folder && *folder) {
            std::filesystem::create_directories(folder);
            EXPECT_EQ(ui::SavePng(WindowShot(window), (std::filesystem::path(folder) / "sourced-list.png").string()),
                      0);
        }
        user.Press(VK_ESCAPE);
    });
    EXPECT_EQ(count, static_cast<int>(NumberedRows::kRows));
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(last, "ячейка 2 строки 99999");
    EXPECT_EQ(chosen, "строка 99999");
}

}  // namespace
}  // namespace kalvio::test
