#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "events/EventLog.h"
#include "ui/ControlState.h"

namespace kalvio::journalview {

// The rows "События" lists: the chosen events of a log read once.
class ShownEvents : public kalvio::ui::RowSource {
public:
    static constexpr const char* kAwaiting = "не квитировано";

    ShownEvents(std::shared_ptr<const std::vector<events::LoggedEvent>> log, std::vector<std::size_t> shown);

    std::size_t Count() const override { return shown_.size(); }
    // Time, unit, what happened, value, acknowledgement.
    std::vector<std::string> Cells(std::size_t row) const override;

    const std::vector<events::LoggedEvent>& Log() const { return *log_; }
    const std::vector<std::size_t>& Shown() const { return shown_; }
    const events::LoggedEvent& At(std::size_t row) const { return (*log_)[shown_[row]]; }

private:
    const std::shared_ptr<const std::vector<events::LoggedEvent>> log_;
    const std::vector<std::size_t> shown_;
};

}  // namespace kalvio::journalview
