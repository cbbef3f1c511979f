/*
 * Builds the dialogs for the keyboard tests and works out which Tab walk each should give.
 * TabStops reads the expected stops from the dialog's model, Round closes them into a loop, and
 * AsStops reduces the ids a walk really focused to the same form, so the two lists can be compared
 * directly. Both sides name a radio group through GroupLeader, which keeps them in agreement.
 */
#include "KeyboardCases.h"

#include <thread>

#include "indicator/ConfCreateID.h"
#include "resources/Resources.h"
#include "resources/ids/ThresholdsIds.h"

namespace kalvio::test::keyboard {
namespace {

namespace th = ids::thresholds;

bool IsStopKind(ui::ControlKind kind) {
    switch (kind) {
        case ui::ControlKind::Edit:
        case ui::ControlKind::IpAddress:
        case ui::ControlKind::Button:
        case ui::ControlKind::DefaultButton:
        case ui::ControlKind::Radio:
        case ui::ControlKind::Check:
        case ui::ControlKind::ComboList:
        case ui::ControlKind::ComboEdit:
        case ui::ControlKind::ListView: return true;
        default: return false;
    }
}

// The first radio button of the group the control at `index` is in.
int GroupLeader(const ui::DialogModel& dialog, std::size_t index) {
    std::size_t leader = index;
    // Goes back until a control flagged as a group start, or until the one before is no radio
    // button; the index test comes first so that it never drops below zero.
    while (leader > 0 && !(dialog.ControlAt(leader).flags & ui::kGroupStart) &&
           dialog.ControlAt(leader - 1).kind == ui::ControlKind::Radio)
        --leader;
    return dialog.ControlAt(leader).id;
}

int AsStop(const ui::DialogModel& dialog, int id) {
    for (std::size_t i = 0; i < dialog.ControlCount(); ++i)
        if (dialog.ControlAt(i).id == id)
            return dialog.ControlAt(i).kind == ui::ControlKind::Radio ? GroupLeader(dialog, i) : id;
    // An id the dialog does not have stays in the walk unchanged, so a stray focus shows up as a
    // mismatch.
    return id;
}

}  // namespace

const int GreyingDialog::kField = th::kThreshold1Field;
const int GreyingDialog::kRunButton = th::kApply;
const int GreyingDialog::kOtherButton = th::kCancelButton;

std::vector<WalkCase> WalkCases() {
    std::vector<WalkCase> cases;
    // The id is captured by value because the dialog is made later, when the loop is over.
    for (int id : resources::AllDialogTemplateIds())
        cases.push_back({"template " + std::to_string(id),
                         [id] { return std::make_unique<ui::Dialog>(resources::DialogTemplateById(id)); }});
    cases.push_back(
        {"the ID dialog with 20 rows", [] { return std::make_unique<indicator::CConfCreateID>(nullptr, 20); }});
    return cases;
}

std::vector<int> TabStops(const ui::DialogModel& dialog) {
    std::vector<int> stops;
    for (std::size_t i = 0; i < dialog.ControlCount(); ++i) {
        const ui::ControlState c = dialog.ControlAt(i);
        if (c.id == ui::kStaticId || !c.visible || !c.enabled || !IsStopKind(c.kind)) continue;
        const int stop = c.kind == ui::ControlKind::Radio ? GroupLeader(dialog, i) : c.id;
        // With radio buttons 5 and 6 in one group, both give 5 and only the first is added.
        if (stops.empty() || stops.back() != stop) stops.push_back(stop);
    }
    return stops;
}

std::vector<int> AsStops(const ui::DialogModel& dialog, const std::vector<int>& walk) {
    std::vector<int> stops;
    for (int id : walk) {
        const int stop = AsStop(dialog, id);
        // Only neighbours are merged: 5, 6, 9, 5 becomes 5, 9, 5, keeping the return to the start
        // that Round expects.
        if (stops.empty() || stops.back() != stop) stops.push_back(stop);
    }
    return stops;
}

std::vector<int> Round(const std::vector<int>& stops) {
    std::vector<int> round = stops;
    if (!stops.empty()) round.push_back(stops.front());
    return round;
}

bool IsTypingField(const ui::DialogModel& dialog, int id) {
    for (std::size_t i = 0; i < dialog.ControlCount(); ++i) {
        const ui::ControlState c = dialog.ControlAt(i);
        if (c.id == id) return c.kind == ui::ControlKind::Edit && !(c.flags & (ui::kReadOnly | ui::kMultiline));
    }
    return false;
}

void FillFields(ui::DialogModel& dialog) {
    for (std::size_t i = 0; i < dialog.ControlCount(); ++i) {
        const int id = dialog.ControlAt(i).id;
        // The control's index makes each text different: the one at index 3 gets "13".
        if (id != ui::kStaticId && IsTypingField(dialog, id)) dialog.SetText(id, std::to_string(10 + i));
    }
}

GreyingDialog::GreyingDialog()
    : Dialog(resources::DialogTemplateById(th::kTemplate)), traffic_(*this, {kRunButton, kOtherButton}) {}

void GreyingDialog::OnCommand(int id) {
    if (id == kOtherButton) return EndDialog(ui::kIdCancel);
    if (id != kRunButton) return;
    // Nothing sets release_ back to false, so a run started after Finish() ends without waiting.
    traffic_.Start([this] {
        while (!release_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
}

}  // namespace kalvio::test::keyboard
