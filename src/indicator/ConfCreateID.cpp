/*
 * Builds a dialog with one numbered edit row per sensor unit, checks the IDs typed there and has a
 * progress dialog load them. Opening the dialog makes the rows; the apply button runs ValidatedIds
 * and, when no row is refused, Load. The caller sets record and heldIds beforehand, as Load passes
 * both on for the service record.
 */
#include "indicator/ConfCreateID.h"

#include <algorithm>
#include <string>

#include "model/IndicatorMap.h"
#include "options/ProccesDlg.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"
#include "resources/ids/UnitIdsIds.h"

namespace kalvio::indicator {

namespace ids = kalvio::ids::unit_ids;
namespace ind = model::indicator;

namespace {

constexpr std::size_t kIdChars = 39;
constexpr int kMaxId = 255;
constexpr int kRowsLeft = 30;
constexpr int kRowsTop = 30;
constexpr int kButtonsLeft = 50;
// Below the rows: room for the buttons and the margin under them.
constexpr int kBelowRows = 100;
constexpr int kButtonsAboveBottom = 50;

}  // namespace

// The clamp leaves room for the entry added after the rows: with kMaxEntries at 21, a count of 30
// gives 20 rows and a list of 21.
CConfCreateID::CConfCreateID(CConnect* link, int count)
    : Dialog(resources::DialogTemplateById(ids::kTemplate)),
      link_(link),
      // One row per entry the unit can take besides the one for 25.
      count_(std::clamp(count, 0, ind::kMaxEntries - 1)) {}

void CConfCreateID::OnInitDialog() {
    MakeRows();
    if (count_ > 0) SetFocus(kFirstField);
}

// Rows copy the size of the template's pattern field. The window height follows from the row
// count, and the buttons are moved last because their position depends on that height.
void CConfCreateID::MakeRows() {
    const ui::Rect pattern = ControlRect(ids::kIdFieldPattern);
    const int w = pattern.Width(), h = pattern.Height();
    const int width = ClientRect().Width();
    const int fieldLeft = static_cast<int>(width / 1.8);
    for (int r = 0; r < count_; ++r) {
        // The first row starts one row height below kRowsTop. With h = 20 and three rows the tops
        // are 50, 70 and 90, the last row ends at 110, and the client height below becomes 210.
        const int top = kRowsTop + (r + 1) * h;
        AddControl(kFirstLabel + r, ui::ControlKind::Static, {kRowsLeft, top, kRowsLeft + w, top + h},
                   std::to_string(r + 1), ui::kSunken | ui::kCenter);
        AddControl(kFirstField + r, ui::ControlKind::Edit, {fieldLeft, top, fieldLeft + w, top + h}, "", ui::kCenter);
    }
    const int height = kRowsTop + (count_ + 1) * h + kBelowRows;
    ResizeClient(width, height);
    const ui::Rect apply = ControlRect(ids::kApply), exit = ControlRect(ids::kExit);
    const int top = height - kButtonsAboveBottom - apply.Height();
    MoveControl(ids::kApply, {kButtonsLeft, top, kButtonsLeft + apply.Width(), top + apply.Height()});
    // For an apply button 100 wide this gives 170, which is 20 to the right of where that button
    // ends.
    const int exitLeft = 20 + static_cast<int>(1.5 * apply.Width());
    MoveControl(ids::kExit, {exitLeft, top, exitLeft + exit.Width(), top + exit.Height()});
}

// Stops at the first refused row, so one message is shown per attempt and no partial list gets
// out.
std::optional<std::vector<int>> CConfCreateID::ValidatedIds() {
    std::vector<int> list;
    for (int r = 0; r < count_; ++r) {
        // Saturated before the checks: a number past the int range never wraps into 1..255.
        const int id = FieldInteger(kFirstField + r, kIdChars);
        // The tests run in this order, so a value below 1 gets the fill-all message. For 7, 12, 7
        // the third row is refused as repeated.
        const char* refusal = id < 1                                                  ? kFillAll
                              : id > kMaxId                                           ? kAbove255
                              : std::find(list.begin(), list.end(), id) != list.end() ? kRepeated
                                                                                      : nullptr;
        if (refusal) {
            platform::ShowMessage(refusal);
            return std::nullopt;
        }
        list.push_back(id);
    }
    // The console relies on this entry being last: SelectCellUnit reports the new unit's cell as
    // not configured when the last entry holds another ID.
    list.push_back(ind::kNewUnitId);
    return list;
}

void CConfCreateID::OnCommand(int id) {
    if (id == ids::kExit) return EndDialog(0);
    if (id != ids::kApply) return;
    const auto list = ValidatedIds();
    // A refused list leaves the dialog open with the typed IDs in place.
    if (!list) return;
    Load(*list);
    // Whatever the load did: the console reads back what the unit now holds.
    EndDialog(1);
}

void CConfCreateID::Load(const std::vector<int>& list) {
    options::CProccesDlg progress;
    progress.jobKind = options::CProccesDlg::kConfigJob;
    // One step per entry, the added 25 included: three rows make four steps.
    progress.stepCount = static_cast<int>(list.size());
    std::copy(list.begin(), list.end(), progress.stepValues.begin());
    progress.link = link_;
    progress.record = record;
    progress.change = {
        kProcedure, {options::CProccesDlg::EntriesValue(heldIds)}, {options::CProccesDlg::EntriesValue(list)}};
    progress.title = "Конфигурация устройства";
    progress.text = " Подождите, идет конфигурация устройства ";
    progress.RunModal();
}

}  // namespace kalvio::indicator
