/*
 * Describes write failures in English and builds the simple forms of reading and writing on the
 * general ones. Read goes through Lookup and keeps only a found text. The single-value Write hands
 * its pair to the list form, so both follow the same path.
 */
#include "platform/RegistryKey.h"

#include <cstring>

namespace kalvio::platform {

std::string Describe(const WriteResult& result) {
    switch (result.failure) {
        case WriteFailure::None: return "written";
        case WriteFailure::ReadOnlyFile: return result.path.string() + " is read-only";
        case WriteFailure::ReadOnlyFolder: return "no new file may be made in " + result.path.string();
        case WriteFailure::UnreadableFile:
            return result.path.string() + " cannot be read: " + std::strerror(result.error);
        case WriteFailure::Locked: return result.path.string() + " is locked by another program";
        case WriteFailure::TooLarge: return result.path.string() + " would grow past its size limit";
        case WriteFailure::BadName: return "a value name may not be empty or hold '=' or a line break";
        case WriteFailure::System: return result.path.string() + ": " + std::strerror(result.error);
    }
    return "unknown failure";
}

std::optional<std::string> RegistryKey::Read(std::string_view name, std::size_t bufferSize) const {
    StoredValue value = Lookup(name, bufferSize);
    // Missing and Unreadable both end as nullopt; a caller that must tell them apart needs Lookup.
    if (value.state != StoredValue::State::Found) return std::nullopt;
    return std::move(value.text);
}

WriteResult RegistryKey::Write(std::string_view name, std::string_view value, WriteWhen when) const {
    // The braces make a vector of one pair, which selects the list overload instead of recursing.
    return Write({{std::string(name), std::string(value)}}, when);
}

}  // namespace kalvio::platform
