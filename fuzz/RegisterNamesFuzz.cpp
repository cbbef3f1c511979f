// Whatever an engineer's names file holds, the browser gets one bounded, well-formed
// name per register asked for, the same names whichever run of registers it asks for.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "TextChecks.h"
#include "registers/RegisterNames.h"

using kalvio::fuzz::Check;
using kalvio::fuzz::IsUtf8;
using kalvio::registers::LoadRegisterNames;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A memory file system keeps the disk from setting the pace.
    static const std::filesystem::path folder = [] {
        char pattern[] = "/dev/shm/kalvio-fuzz-XXXXXX";
        char fallback[] = "/tmp/kalvio-fuzz-XXXXXX";
        const char* dir = ::mkdtemp(pattern);
        return std::filesystem::path(dir ? dir : ::mkdtemp(fallback));
    }();
    if (size < 2) return 0;
    const int start = 1 + data[0] % 64;
    const int count = 1 + data[1] % 64;
    std::ofstream(folder / "n.txt", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(size - 2));

    const auto run = LoadRegisterNames({folder}, "n.txt", start, count);
    const auto all = LoadRegisterNames({folder}, "n.txt", 1, start + count - 1);
    Check(run && all && run->size() == static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string& name = (*run)[static_cast<std::size_t>(i)];
        // A line of its own, in UTF-8; each Windows-1251 byte becomes at most three bytes.
        Check(IsUtf8(name) && name.find('\n') == std::string::npos);
        Check(name.size() <= 3 * kalvio::registers::kMaxNameBytes);
        Check(name == (*all)[static_cast<std::size_t>(start - 1 + i)]);
    }
    return 0;
}
