// Whatever lies in the settings file, reading and rewriting it never crashes, every
// value written reads back unchanged, and a file that cannot be parsed is kept aside
// byte for byte instead of being lost.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/RegistryKey.h"
#include "platform/SettingsText.h"

namespace {

using kalvio::platform::RegistryKey;
namespace text = kalvio::platform::settings_text;

std::string TextOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A memory file system keeps fsync from setting the pace.
    static const std::string root = [] {
        char pattern[] = "/dev/shm/kalvio-fuzz-XXXXXX";
        char fallback[] = "/tmp/kalvio-fuzz-XXXXXX";
        const char* dir = ::mkdtemp(pattern);
        std::string chosen = dir ? dir : ::mkdtemp(fallback);
        ::setenv("KALVIO_CONFIG_HOME", chosen.c_str(), 1);
        return chosen;
    }();
    const std::string input(reinterpret_cast<const char*>(data), size);

    // What parses renders to text that parses to the same values.
    if (const auto values = text::Parse(input)) Check(text::Parse(text::Render(*values)) == values);

    const RegistryKey key("Software\\Morvel\\Kalvio\\1.0");
    key.CreateParent();
    std::filesystem::remove(key.DamagedFile());
    std::ofstream(key.File(), std::ios::binary | std::ios::trunc) << input;
    for (const char* name : {"PortName", "TypeConnect", "AddressIP"}) (void)key.Lookup(name, 80);

    const std::string value = input.substr(0, 40);
    const auto result = key.Write("BaudRate", value);
    if (!result) return 0;
    Check(key.Read("BaudRate", 80) == value);
    if (!text::Parse(input)) Check(TextOf(key.DamagedFile()) == input);
    return 0;
}
