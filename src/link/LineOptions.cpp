/*
 * Loads and saves the line's options under the same key as the connection settings. Loading starts
 * from the defaults of LineOptions, and saving writes the whole set only when it differs from what
 * loading gives.
 */
#include "link/LineOptions.h"

#include <algorithm>

#include "link/ConnectionSettings.h"
#include "link/PendingMessages.h"
#include "platform/LeadingInteger.h"
#include "platform/RegistryKey.h"

namespace kalvio::link {

namespace {

constexpr std::size_t kValueBuffer = 20;

bool ReadFlag(const platform::RegistryKey& key, const char* name) {
    // Any non-zero number means on; a value that is absent reads as off.
    return platform::LeadingInteger(key.Read(name, kValueBuffer).value_or("0")) != 0;
}

const char* FlagText(bool on) { return on ? "1" : "0"; }

}  // namespace

LineOptions LoadLineOptions() {
    namespace names = line_option_names;
    const platform::RegistryKey key(kSettingsKeyName);
    LineOptions options;
    // Without a key the defaults stand. With one, a time-out that is not positive still leaves the
    // default in place.
    if (!key.Exists()) return options;
    options.adapterEcho = ReadFlag(key, names::kAdapterEcho);
    options.repeatAfterSilence = ReadFlag(key, names::kRepeatAfterSilence);
    options.rs485Direction = ReadFlag(key, names::kRs485Direction);
    // A value without digits is no setting at all; a number out of range means its bound.
    if (const int timeout = platform::LeadingInteger(key.Read(names::kReplyTimeout, kValueBuffer).value_or(""));
        timeout > 0)
        options.replyTimeoutMs =
            std::clamp(timeout, LineOptions::kLeastReplyTimeoutMs, LineOptions::kMostReplyTimeoutMs);
    return options;
}

void SaveLineOptions(const LineOptions& options, PendingMessages& messages) {
    namespace names = line_option_names;
    if (LoadLineOptions() == options) return;
    // KeyExists leaves a missing key missing, and ReportNotSaved stays silent about it, so the
    // connection settings must be stored before these options can be.
    ReportNotSaved(platform::RegistryKey(kSettingsKeyName)
                       .Write({{names::kAdapterEcho, FlagText(options.adapterEcho)},
                               {names::kReplyTimeout, std::to_string(options.replyTimeoutMs)},
                               {names::kRepeatAfterSilence, FlagText(options.repeatAfterSilence)},
                               {names::kRs485Direction, FlagText(options.rs485Direction)}},
                              platform::WriteWhen::KeyExists),
                   messages);
}

}  // namespace kalvio::link
