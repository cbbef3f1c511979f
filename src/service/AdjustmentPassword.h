#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/RegistryKey.h"

// The password that unlocks a sensor unit's adjustment commands. It is a whole number
// kept as a setting of the tool; the settings file holds only a salted PBKDF2 hash of
// it, so reading the file does not give the password away.
namespace kalvio::service {

inline constexpr int kDefaultAdjustmentPassword = 572;
// The value in the tool's own settings key; absent means the default password.
inline constexpr const char* kAdjustmentPasswordValue = "AdjustmentPasswordHash";

// True when the text typed into the password field, read by the leading-integer rule,
// is the expected password. Only a missing record means the default; one that exists
// but cannot be read (damaged, too long, in a damaged or unreadable file) opens nothing.
bool AdjustmentPasswordMatches(std::string_view typed);

// Replaces the stored password; on failure says why, and the file is as it was.
platform::WriteResult StoreAdjustmentPassword(int password);

// The stored form of `password` with a fresh random salt, or nothing when the random
// source or the hash fails.
std::optional<std::string> HashAdjustmentPassword(int password);
// Whether `password` is the one `stored` was made from; false for a malformed record.
bool StoredPasswordMatches(const std::string& stored, int password);

// A whole new password as typed on a command line: optional sign and digits only;
// surrounding blanks are ignored. Only numbers the password field can match exactly:
// not 0 (what an empty field reads as) and not the int limits (where longer numbers
// saturate).
std::optional<int> ParseNewPassword(std::string_view text);

}  // namespace kalvio::service
