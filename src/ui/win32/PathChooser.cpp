/*
 * Asks the user for a folder or a file with the system's own dialogs and returns the choice as a
 * path. The request's kind selects the folder browser or the file box, and its caption and filter
 * are translated before use. Both calls are modal, so the strings they point to are locals that
 * live until the dialog has closed. No path comes back when the dialog yields none.
 */
#include "ui/win32/PathChooser.h"

#include <commdlg.h>
#include <shlobj.h>

#include <string>

#include "language/Language.h"
#include "platform/win32/Wide.h"

namespace kalvio::win32ui {
namespace {

using platform::win32::Wide;

// "PNG (*.png)" as the dialog takes it: the description, then the pattern in its
// brackets, each ended by a null, the list by a second null.
std::wstring FilterOf(const std::string& filter) {
    // The explicit length 8 keeps the embedded nulls, where a plain literal would stop at the
    // first; the extra null ends the list.
    if (filter.empty()) return std::wstring(L"*.*\0*.*\0", 8) + L'\0';
    const std::wstring wide = Wide(filter);
    // The closing bracket is searched for from the opening one on, so a stray one before it is not
    // taken; without a pair the pattern is "*.*".
    const auto open = wide.find(L'('), close = wide.find(L')', open == std::wstring::npos ? 0 : open);
    const std::wstring pattern =
        open != std::wstring::npos && close != std::wstring::npos ? wide.substr(open + 1, close - open - 1) : L"*.*";
    std::wstring out = wide;
    out += L'\0';
    out += pattern;
    out += L'\0';
    out += L'\0';
    return out;
}

int CALLBACK StartIn(HWND browser, UINT message, LPARAM, LPARAM start) {
    // The selection can be set only once the browser window exists, hence the callback; TRUE says
    // that `start` is a path string, not an item list.
    if (message == BFFM_INITIALIZED) SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, start);
    return 0;
}

std::optional<std::filesystem::path> ChooseFolder(HWND owner, const ui::PathRequest& request) {
    const std::wstring caption = Wide(language::Tr(request.caption));
    const std::wstring start = request.start.wstring();
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.lpszTitle = caption.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = &StartIn;
    info.lParam = reinterpret_cast<LPARAM>(start.c_str());
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    if (!chosen) return std::nullopt;
    wchar_t path[MAX_PATH] = {};
    const bool named = SHGetPathFromIDListW(chosen, path);
    // The item list is the caller's to free, and the path has been copied out by now, so it is
    // freed whether or not the conversion succeeded.
    CoTaskMemFree(chosen);
    if (!named) return std::nullopt;
    return std::filesystem::path(path);
}

// The system's file box: the name of a file to write, or of one that exists to read.
std::optional<std::filesystem::path> ChooseFile(HWND owner, const ui::PathRequest& request) {
    const std::wstring caption = Wide(language::Tr(request.caption));
    const std::wstring filter = FilterOf(language::Tr(request.filter));
    std::wstring file(32768, L'\0');
    const std::wstring start = request.start.filename().wstring();
    // The buffer carries the suggested name in and the chosen path out; replacing as many
    // characters as the name has keeps its length and the null after the name.
    file.replace(0, start.size(), start);
    const std::wstring folder = request.start.parent_path().wstring();
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = caption.c_str();
    const bool opening = request.kind == ui::PathRequest::Kind::OpenFile;
    dialog.Flags = (opening ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT) | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!(opening ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog))) return std::nullopt;
    // c_str() cuts the path at its first null, leaving out the unused rest of the buffer.
    return std::filesystem::path(file.c_str());
}

}  // namespace

std::optional<std::filesystem::path> ChoosePathIn(HWND owner, const ui::PathRequest& request) {
    return request.kind == ui::PathRequest::Kind::Folder ? ChooseFolder(owner, request) : ChooseFile(owner, request);
}

}  // namespace kalvio::win32ui
