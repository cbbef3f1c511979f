/*
 * Stores the adjustment password as a salted, iterated hash in one text value under the settings
 * key, and checks typed passwords against it. A new password goes through ParseNewPassword to
 * become a number, and StoreAdjustmentPassword hashes and writes it. Checking reads the value
 * back, parses it and repeats the derivation with the parameters found there.
 */
#include "service/AdjustmentPassword.h"

#include <cerrno>
#include <charconv>
#include <limits>
#include <vector>

#include "link/ConnectionSettings.h"
#include "platform/Crypto.h"
#include "platform/LeadingInteger.h"
#include "platform/RegistryKey.h"
#include "platform/Trace.h"

namespace kalvio::service {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
// Applies to new records only: a check uses the count stored in the record, so changing this
// leaves existing records usable.
constexpr int kIterations = 100000;
constexpr std::size_t kSaltSize = 16;
// A record takes 13 + 6 + 32 + 64 characters and three separators, 118 in all, which fits the
// value buffer.
constexpr std::size_t kHashSize = 32;
// Large enough for any record we write, with room for a stronger iteration count.
constexpr std::size_t kValueBufferSize = 256;

using Bytes = platform::crypto::Bytes;

std::string Hex(const Bytes& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 0xf];
    }
    return out;
}

std::optional<Bytes> FromHex(std::string_view text) {
    // Refusing empty text also makes a record with an empty salt or hash field fail to parse.
    if (text.empty() || text.size() % 2 != 0) return std::nullopt;
    Bytes out(text.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Both characters must be hex digits: for "1g" the conversion stops after the first, and
        // the end check refuses it.
        auto [end, ec] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, out[i], 16);
        if (ec != std::errc{} || end != text.data() + 2 * i + 2) return std::nullopt;
    }
    return out;
}

// The password is hashed as its canonical decimal text, so "0572" and "572x" agree.
std::optional<Bytes> Derive(int password, const Bytes& salt, int iterations, std::size_t size) {
    return platform::crypto::Pbkdf2Sha256(std::to_string(password), salt, iterations, size);
}

// Keeps empty fields, so "a$$b" gives three parts and ParseRecord can rely on the exact count. The
// parts are views into `text` and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string_view::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

struct Record {
    int iterations = 0;
    Bytes salt;
    Bytes hash;
};

// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"
std::optional<Record> ParseRecord(std::string_view stored) {
    const auto parts = Split(stored, '$');
    if (parts.size() != 4 || parts[0] != kScheme) return std::nullopt;
    Record record;
    auto [end, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), record.iterations);
    // The count must fill its whole field and be at least 1: "1000x" stops at the x and is
    // refused.
    if (ec != std::errc{} || end != parts[1].data() + parts[1].size() || record.iterations < 1) return std::nullopt;
    auto salt = FromHex(parts[2]);
    auto hash = FromHex(parts[3]);
    if (!salt || !hash) return std::nullopt;
    record.salt = std::move(*salt);
    record.hash = std::move(*hash);
    return record;
}

platform::RegistryKey SettingsKey() { return platform::RegistryKey(link::kSettingsKeyName); }

}  // namespace

// Each call draws a new salt, so the same password gives a different record every time; two
// records cannot be compared as text.
std::optional<std::string> HashAdjustmentPassword(int password) {
    const auto salt = platform::crypto::RandomBytes(kSaltSize);
    if (!salt) return std::nullopt;
    auto hash = Derive(password, *salt, kIterations, kHashSize);
    if (!hash) return std::nullopt;
    return std::string(kScheme) + '$' + std::to_string(kIterations) + '$' + Hex(*salt) + '$' + Hex(*hash);
}

bool StoredPasswordMatches(const std::string& stored, int password) {
    const auto record = ParseRecord(stored);
    if (!record) return false;
    // The hash length comes from the record as well, so that both sides of the comparison have the
    // same size.
    const auto actual = Derive(password, record->salt, record->iterations, record->hash.size());
    return actual && platform::crypto::EqualInConstantTime(*actual, record->hash);
}

bool AdjustmentPasswordMatches(std::string_view typed) {
    const int password = platform::LeadingInteger(typed);
    const auto stored = SettingsKey().Lookup(kAdjustmentPasswordValue, kValueBufferSize);
    switch (stored.state) {
        // The default password counts only while no value is stored.
        case platform::StoredValue::State::Missing: return password == kDefaultAdjustmentPassword;
        case platform::StoredValue::State::Unreadable:
            // A damaged record opens nothing: falling back to the default would let anyone
            // who can spoil the file (or make it too long) reset the password.
            platform::Trace("adjustment password record cannot be read; no password matches");
            return false;
        case platform::StoredValue::State::Found: break;
    }
    // This parse only decides whether to leave a trace; StoredPasswordMatches parses again and
    // returns false by itself.
    if (!ParseRecord(stored.text)) platform::Trace("adjustment password record is malformed; no password matches");
    return StoredPasswordMatches(stored.text, password);
}

platform::WriteResult StoreAdjustmentPassword(int password) {
    const auto key = SettingsKey();
    const auto record = HashAdjustmentPassword(password);
    // Nothing has been written at this point, so a failed hash leaves the previous password in
    // force.
    if (!record) return {platform::WriteFailure::System, EIO, false, key.File()};
    key.CreateParent();
    return key.Write(kAdjustmentPasswordValue, *record);
}

std::optional<int> ParseNewPassword(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars accepts a minus but no plus, hence the plus removed by hand. Without this
        // check "+-5" would pass as -5.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Unlike the check of a typed password, this takes no trailing text: "572x" is refused, while
    // " +0572 " gives 572. A number beyond the int range fails through `ec`.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    // The field reads an empty or non-numeric entry as 0 and saturates longer numbers at
    // the int limits: such passwords would open for what was never typed.
    if (value == 0 || value == std::numeric_limits<int>::max() || value == std::numeric_limits<int>::min())
        return std::nullopt;
    return value;
}

}  // namespace kalvio::service
