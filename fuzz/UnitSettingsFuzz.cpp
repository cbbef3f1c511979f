// Whatever a settings file holds, it is refused with a reason or read into values every
// one of which the unit could take, and what was read writes out and reads back the same.
#include <cstdint>
#include <string_view>

#include "TextChecks.h"
#include "unitsettings/SettingsFields.h"
#include "unitsettings/SettingsFile.h"

using namespace kalvio::unitsettings;
using kalvio::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const UnitKind kind = data[0] % 2 ? UnitKind::Indicator : UnitKind::Sensor;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const ParsedSettings parsed = ParseSettings(text, kind);
    if (!parsed.refusal.empty()) {
        Check(parsed.settings.fields.empty());  // a refused file gives no values
        return 0;
    }
    for (const Field& field : parsed.settings.fields) Check(ValidValue(kind, field.key, field.value));
    const ParsedSettings again = ParseSettings(SettingsText(parsed.settings, "fuzz", "now"), kind);
    Check(again.refusal.empty() && again.settings == parsed.settings);
    return 0;
}
