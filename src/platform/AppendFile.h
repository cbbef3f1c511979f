#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace kalvio::platform {

// A file several programs append lines to at once: every Append is one write at the
// end of the file, whoever wrote last. The writers take turns under Lock, which every
// process that opened the same file sees. Each call returns 0 or an errno value.
class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens `path` for reading and appending, created when missing.
    int Open(const std::filesystem::path& path);
    // Puts what was written on the disk: 0, else errno. A line not on the disk yet
    // is not kept, whatever Append said.
    int Sync() const;
    // Syncs (ignoring a failure no one asked about), then closes.
    void Close();
    bool IsOpen() const { return handle_ != kNoHandle; }

    // Waits for the writers' lock. Where the file system has no locks, the writer goes
    // on unlocked rather than stop logging.
    void Lock();
    void Unlock();

    int Size(std::int64_t& size) const;
    // Up to `count` bytes from `offset`; `got` says how many came.
    int ReadAt(std::int64_t offset, char* buffer, std::size_t count, std::size_t& got) const;
    int Truncate(std::int64_t size);
    int Append(std::string_view bytes);
    // ENOENT once the file was removed while open (its folder deleted or unplugged):
    // lines written then go nowhere without an error of their own.
    int StillThere() const;

private:
    // A descriptor, or a Windows handle; kNoHandle when closed.
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;
};

}  // namespace kalvio::platform
