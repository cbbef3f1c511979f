// Whatever lies in the settings file, reading and rewriting it never crashes.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/RegistryKey.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string root = [] {
        char pattern[] = "/tmp/kalvio-fuzz-XXXXXX";
        std::string dir = ::mkdtemp(pattern);
        ::setenv("KALVIO_CONFIG_HOME", dir.c_str(), 1);
        return dir;
    }();
    kalvio::platform::RegistryKey key("Software\\Morvel\\Kalvio\\1.0");
    key.CreateParent();
    std::ofstream(key.File(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    for (const char* name : {"PortName", "TypeConnect", "AddressIP"}) (void)key.Read(name, 80);
    key.Write("BaudRate", std::string(reinterpret_cast<const char*>(data), size < 40 ? size : 40));
    (void)key.Read("BaudRate", 80);
    return 0;
}
