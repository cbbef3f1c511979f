#pragma once

namespace kalvio::platform {

struct CalendarDate {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    bool operator==(const CalendarDate&) const = default;
};

// The PC's local date comes through one replaceable calendar, so tests can fix the
// day a record is dated.
class Calendar {
public:
    virtual ~Calendar() = default;
    virtual CalendarDate Today() const = 0;
};

CalendarDate Today();

// Installs a process-wide calendar; nullptr restores the PC's clock. Returns the previous one.
Calendar* InstallCalendar(Calendar* calendar);

}  // namespace kalvio::platform
