#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "journal/RecordScan.h"
#include "ui/ControlState.h"

namespace kalvio::journalview {

// The rows "Журнал работ" lists: the chosen entries of a record read once, each row's
// cells made when the list shows it.
class ShownEntries : public kalvio::ui::RowSource {
public:
    ShownEntries(std::shared_ptr<const journal::ScannedRecord> record, std::vector<std::uint32_t> shown);

    std::size_t Count() const override { return shown_.size(); }
    // Time, unit, connection, procedure, values before, values after, outcome.
    std::vector<std::string> Cells(std::size_t row) const override;

    const journal::ScannedRecord& Record() const { return *record_; }
    journal::Entry EntryAt(std::size_t row) const { return record_->At(shown_[row]); }
    // The row's entry's index in the record.
    std::size_t IndexAt(std::size_t row) const { return shown_[row]; }
    // The row showing the entry stored as `line`, the first of equal ones; -1 for none.
    int RowOf(std::string_view line) const;
    std::string_view LineAt(std::size_t row) const { return record_->LineOf(shown_[row]); }

private:
    const std::shared_ptr<const journal::ScannedRecord> record_;
    const std::vector<std::uint32_t> shown_;
};

}  // namespace kalvio::journalview
