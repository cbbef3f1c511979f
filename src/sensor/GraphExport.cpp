/*
 * Asks for a file name, starting from a time-stamped suggestion in the readings log's remembered
 * folder, and writes the picture there as PNG.
 */
#include "sensor/GraphExport.h"

#include <cstdio>
#include <ctime>

#include "platform/LocalTime.h"
#include "platform/MessageSink.h"
#include "platform/WallClock.h"
#include "ui/Backend.h"
#include "ui/PngFile.h"
#include "readings/ConsoleLog.h"

namespace kalvio::sensor::graph_export {

namespace {

// kalvio-graph-2026-12-15-150753.png: sorts by time, and no colon for other systems.
std::string SuggestedName() {
    const std::time_t now = std::chrono::system_clock::to_time_t(platform::WallNow());
    const std::tm local = platform::ToLocalTime(now).fields;
    // The finished name takes 34 characters and a terminator, well within the buffer.
    char name[64];
    std::strftime(name, sizeof name, "kalvio-graph-%Y-%m-%d-%H%M%S.png", &local);
    return name;
}

}  // namespace

void Save(const kalvio::ui::Image& picture) {
    const auto chosen =
        ui::CurrentBackend().ChoosePath({ui::PathRequest::Kind::SaveFile, kCaption,
                                         readings::ConsoleLog::RememberedFolder() / SuggestedName(), kFilter});
    // No choice means the user backed out, so nothing is written or reported.
    if (!chosen) return;
    std::filesystem::path file = *chosen;
    // The suffix is added, not swapped: "graph.v2" becomes "graph.v2.png". The comparison is
    // case-sensitive, so "a.PNG" becomes "a.PNG.png".
    if (file.extension() != ".png") file += ".png";
    if (const int error = ui::SavePng(picture, file))
        platform::ShowMessage(readings::FileFailureMessage(kNotSaved, file, error));
}

}  // namespace kalvio::sensor::graph_export
