// The traffic monitor (180).
#include "resources/Registration.h"
#include "resources/TemplateParts.h"
#include "resources/ids/TrafficMonitorIds.h"

namespace kalvio::resources {
using namespace parts;
using namespace ids;

// Lays out the traffic monitor: a large list above its pause and clear buttons, with a file row
// and save button at the bottom. The registration object below records the builder before main,
// and the resource table runs it when dialogs are first built.
static ui::DialogTemplate TrafficMonitorTemplate() {
    DialogTemplate d = Dialog(traffic_monitor::kTemplate, "Монитор обмена - Kalvio", 480, 276);
    // The list ends at y 226, 8 units above the buttons; it needs both flags, so they are OR-ed.
    d.controls.push_back(
        Control(traffic_monitor::kList, ControlKind::ListView, "", 8, 8, 464, 218, ui::kFollowTail | ui::kSourcedRows));
    d.controls.push_back(Button(traffic_monitor::kPause, "Пауза", 8, 234, 60, 14));
    d.controls.push_back(Button(traffic_monitor::kClear, "Очистить", 74, 234, 60, 14));
    d.controls.push_back(Text(traffic_monitor::kCaptureText, "", 140, 237, 332));
    d.controls.push_back(Label("Файл", 8, 258, 24));
    d.controls.push_back(Edit(traffic_monitor::kFileField, 34, 256, 300));
    d.controls.push_back(Button(traffic_monitor::kSave, "Сохранить", 340, 256, 60, 14));
    d.controls.push_back(Button(kCancel, "Закрыть", 412, 256, 60, 14));
    return d;
}
const DialogRegistration kTrafficMonitorTemplateRegistration(TrafficMonitorTemplate);

}  // namespace kalvio::resources
