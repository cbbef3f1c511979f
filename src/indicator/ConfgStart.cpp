/*
 * Asks how many sensor units there are and, for a count in range, runs the ID dialog with that
 * many rows. The service record and the held entries are handed on before that dialog runs.
 */
#include "indicator/ConfgStart.h"

#include "indicator/ConfCreateID.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"
#include "resources/ids/UnitCountIds.h"

namespace kalvio::indicator {

namespace ids = kalvio::ids::unit_count;

namespace {
constexpr std::size_t kCountChars = 9;
}  // namespace

CConfgStart::CConfgStart(CConnect* link) : Dialog(resources::DialogTemplateById(ids::kTemplate)), link_(link) {}

void CConfgStart::OnInitDialog() { SetFocus(ids::kCountField); }

void CConfgStart::OnCommand(int id) {
    if (id != ids::kApply) return;
    // Saturated before the range check, so a huge number never wraps into range.
    count_ = FieldInteger(ids::kCountField, kCountChars);
    if (count_ < kMinCount || count_ > kMaxCount) {
        platform::ShowMessage(kCountRange);
        return;
    }
    CConfCreateID unitIds(link_, count_);
    unitIds.record = record;
    unitIds.heldIds = heldIds;
    // Any other result, such as 0 from the ID dialog's exit button, keeps this step open for
    // another count.
    if (unitIds.RunModal() == 1) EndDialog(1);
}

}  // namespace kalvio::indicator
