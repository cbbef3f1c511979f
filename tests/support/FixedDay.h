#pragma once
#include "platform/Calendar.h"

namespace kalvio::test {

// The day a test's calendar gives while it lives.
class FixedDay : public platform::Calendar {
public:
    explicit FixedDay(platform::CalendarDate day) : day_(day), previous_(platform::InstallCalendar(this)) {}
    ~FixedDay() override { platform::InstallCalendar(previous_); }
    FixedDay(const FixedDay&) = delete;
    FixedDay& operator=(const FixedDay&) = delete;
    platform::CalendarDate Today() const override { return day_; }

private:
    platform::CalendarDate day_;
    platform::Calendar* previous_;
};

}  // namespace kalvio::test
