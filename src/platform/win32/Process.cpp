#include "platform/Process.h"

#include <windows.h>

#include <thread>

#include "platform/win32/Wide.h"

namespace kalvio::platform {
namespace {

// One word of a command line as the C runtime of the started program splits it again:
// quoted when it holds a blank or a quote, backslashes doubled before a quote.
std::wstring Quoted(const std::wstring& word) {
    if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) return word;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

HANDLE HandleOf(std::intptr_t process) { return reinterpret_cast<HANDLE>(process); }

}  // namespace

std::optional<ChildProcess> ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments) {
    std::wstring commandLine = Quoted(win32::Wide(program));
    for (const std::string& argument : arguments) commandLine += L" " + Quoted(win32::Wide(argument));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // No application name: the system looks the program up as a user's command would,
    // and no shell ever reads the arguments.
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &started))
        return std::nullopt;
    ::CloseHandle(started.hThread);
    return ChildProcess(reinterpret_cast<std::intptr_t>(started.hProcess));
}

ChildProcess::~ChildProcess() {
    if (process_ != kNoProcess) ::CloseHandle(HandleOf(process_));
}

bool ChildProcess::Ended() {
    if (ended_ || process_ == kNoProcess) return true;
    if (::WaitForSingleObject(HandleOf(process_), 0) != WAIT_OBJECT_0) return false;
    DWORD code = 1;
    ended_ = true;
    succeeded_ = ::GetExitCodeProcess(HandleOf(process_), &code) && code == 0;
    return true;
}

// A Windows process leaves nothing to reap; only our handle to it is let go.
void ChildProcess::LeaveRunning() {
    if (process_ == kNoProcess) return;
    ::CloseHandle(HandleOf(std::exchange(process_, kNoProcess)));
}

std::filesystem::path ProgramDirectory() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) return std::filesystem::path(path.substr(0, length)).parent_path();
        path.resize(path.size() * 2);
    }
}

}  // namespace kalvio::platform
