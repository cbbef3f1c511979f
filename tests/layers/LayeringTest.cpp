// The layers of the tool as its includes draw them: every `#include` of src/, sim/ and
// the tests, benchmarks and fuzz targets is read, and an include that crosses a forbidden
// edge fails with where it is and why the edge is forbidden. The edges are written here
// and nowhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kalvio::test {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = KALVIO_SOURCE_DIR;
constexpr const char* kQt = "Qt";        // any Qt header
constexpr const char* kWin32 = "Win32";  // any Windows system header

// A folder of Windows code: one named so, wherever it lies (src/platform/win32,
// tests/win32ui, tests/link/win32, ...).
bool WindowsFolder(const std::string& folder) {
    for (const auto& part : fs::path(folder))
        if (part == "win32" || part == "win32ui" || part == "winprogram") return true;
    return false;
}

struct Edge {
    const char* why;
    std::vector<std::string> from;
    std::vector<std::string> exceptFrom;
    std::vector<std::string> to;
    bool (*exempt)(const std::string& folder) = nullptr;  // folders the edge does not bind
};

// clang-format off
const std::vector<Edge> kForbidden = {
    {"Qt is the Linux renderer's alone", {"src", "sim"}, {"src/ui/qt"}, {kQt}},
    {"Windows headers belong in Windows folders", {"src", "sim", "tests", "bench", "fuzz"}, {}, {kWin32}, WindowsFolder},
    {"the application sits on top: nothing below includes it", {"src"}, {"src/app"}, {"src/app"}},
    {"the simulator plays a unit and shares nothing with the tool", {"sim"}, {}, {"src"}},
    {"the link speaks the wire only: no register maps, no windows", {"src/link"}, {}, {"src/model", "src/ui"}},
    {"the register maps know no windows", {"src/model"}, {}, {"src/ui"}},
    {"the line scan is a core the Windows program and kalvio-scan share: no windows", {"src/scan"}, {}, {"src/ui"}},
    {"the service record and the event log are cores the Windows program shares: no windows", {"src/journal", "src/events"}, {}, {"src/ui"}},
    {"the bump test's verdict is a core the Windows program shares: no windows", {"src/bump"}, {}, {"src/ui"}},
    {"the trends read the readings files back, free of windows, for the Windows program and the Qt one alike", {"src/trends"}, {}, {"src/ui"}},
    {"the service record keeps its own files: it knows no readings log", {"src/journal"}, {}, {"src/readings"}},
    {"the CSV files serve the readings logs, the service record and the event log, and know none of them, nor any window", {"src/csv"}, {}, {"src/readings", "src/journal", "src/events", "src/ui"}},
    {"a unit's settings file and its restore are a core the Windows program shares: no windows", {"src/unitsettings"}, {}, {"src/ui"}},
    {"the platform layer stands below the link", {"src/platform"}, {}, {"src/link"}},
    {"the dialog model knows no renderer", {"src/ui"}, {"src/ui/qt", "src/ui/win32"}, {"src/ui/qt", "src/ui/win32"}},
    {"a dialog never reaches into a console", {"src/options", "src/service", "src/registers", "src/monitor", "src/readings", "src/journalview", "src/trendview", "src/settingsview"}, {}, {"src/sensor", "src/indicator", "src/console"}},
};
// clang-format on

// `folder` is `area` or lies below it.
bool Within(const std::string& folder, const std::string& area) {
    return folder == area || folder.rfind(area + "/", 0) == 0;
}

bool AnyWithin(const std::string& folder, const std::vector<std::string>& areas) {
    for (const std::string& area : areas)
        if (Within(folder, area)) return true;
    return false;
}

struct Include {
    std::string file;  // relative to the root
    int line = 0;
    std::string folder;  // of the including file
    std::string target;  // the folder of the included file under src/, or kQt
    std::string text;
};

// The folders a list of them names, as CMake hands it over: separated by colons.
std::vector<fs::path> Folders(const std::string& list) {
    std::vector<fs::path> folders;
    std::istringstream in(list);
    for (std::string folder; std::getline(in, folder, ':');)
        if (!folder.empty()) folders.emplace_back(folder);
    return folders;
}

// Whether `header` is a Windows system header: MinGW-w64 has it and the host's compiler
// does not (so <stdlib.h> and <zlib.h>, which both have, stay free).
bool IsWin32Header(const std::string& header) {
    static const fs::path win32 = KALVIO_WIN32_HEADERS;
    static const std::vector<fs::path> host = Folders(KALVIO_HOST_HEADERS);
    if (!fs::exists(win32 / header)) return false;
    for (const fs::path& folder : host)
        if (fs::exists(folder / header)) return false;
    return true;
}

// What a line includes: the folder of a header of the tree (found beside the file or under
// src/), Qt, Windows, or nothing for the standard library and other system headers.
std::string TargetOf(const std::string& header, const fs::path& beside) {
    static const std::regex qt(R"(^Qt[A-Za-z]*(/.*)?$|^Q[A-Z][A-Za-z]*$)");
    if (std::regex_match(header, qt)) return kQt;
    for (const fs::path& base : {beside, kRoot / "src"}) {
        const fs::path found = base / header;
        if (fs::exists(found)) return fs::relative(found.parent_path().lexically_normal(), kRoot).generic_string();
    }
    return IsWin32Header(header) ? kWin32 : "";
}

std::vector<Include> Includes() {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Include> out;
    for (const char* top : {"src", "sim", "tests", "bench", "fuzz"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / top)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
            std::ifstream in(path);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, include)) continue;
                const std::string target = TargetOf(match[1], path.parent_path());
                if (target.empty()) continue;
                out.push_back({fs::relative(path, kRoot).generic_string(), number,
                               fs::relative(path.parent_path(), kRoot).generic_string(), target, line});
            }
        }
    }
    return out;
}

TEST(Layers, NoIncludeCrossesAForbiddenEdge) {
    const std::vector<Include> includes = Includes();
    // The reading found the edges that must exist, so an empty result means something.
    const auto seen = [&](const std::string& from, const std::string& to) {
        for (const Include& i : includes)
            if (i.folder == from && i.target == to) return true;
        return false;
    };
    ASSERT_TRUE(seen("src/ui/qt", kQt));
    ASSERT_TRUE(seen("src/app", "src/sensor"));
    ASSERT_TRUE(fs::exists(fs::path(KALVIO_WIN32_HEADERS) / "windows.h"))
        << "the MinGW-w64 headers are missing: ./kalvio setup installs them";
    ASSERT_TRUE(seen("src/platform/win32", kWin32));

    for (const Include& i : includes)
        for (const Edge& edge : kForbidden)
            if (AnyWithin(i.folder, edge.from) && !AnyWithin(i.folder, edge.exceptFrom) &&
                !(edge.exempt && edge.exempt(i.folder)) && AnyWithin(i.target, edge.to))
                ADD_FAILURE() << i.file << ":" << i.line << ": " << i.text << "\n  " << edge.why;
}

}  // namespace
}  // namespace kalvio::test
