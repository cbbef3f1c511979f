#include "platform/ReplaceFile.h"

#include <atomic>
#include <chrono>
#include <string>

namespace kalvio::platform {

// Six characters that differ between processes, threads and calls; creating the file
// only when none has its name settles the rare clash. Not the system's own temporary
// names: on POSIX their files are always private, and a document must get the user's
// umask.
std::filesystem::path ReplaceTemporaryName(const std::filesystem::path& file, unsigned long long process) {
    static std::atomic<unsigned> calls{0};
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned long long seed =
        process * 1000003ULL + static_cast<unsigned long long>(calls.fetch_add(1)) * 7919ULL +
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::string suffix(kReplaceTempInfix);
    for (int i = 0; i < 6; ++i) {
        suffix += kLetters[seed % kLetters.size()];
        seed /= kLetters.size();
    }
    std::filesystem::path name = file;
    name += suffix;
    return name;
}

}  // namespace kalvio::platform
