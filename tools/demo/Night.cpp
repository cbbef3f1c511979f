/*
 * Simulates a night of polling one unit: each step either reports a lost link or makes a reading
 * on a sine curve, and the watch turns both into events. Rows are gathered in memory by day and
 * events in one list; the files are written first and the log last, so a failed readings file
 * leaves the log untouched.
 */
#include "Night.h"

#include <cerrno>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "csv/CsvText.h"
#include "events/UnitWatch.h"
#include "journal/Recorder.h"
#include "readings/ReadingRows.h"

namespace kalvio::demo {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

namespace {

constexpr const char* kStem = "kalvio-sensor";  // the sensor console's files
constexpr const char* kAddress = "1";           // the demo's unit

// A quarter of the default 180-minute period, 45 minutes, is 0.25 turns: the sine is 1 and the
// result 55.
float ConcentrationAt(Clock::duration sinceStart, const NightShape& shape) {
    const double turns = std::chrono::duration<double>(sinceStart) / std::chrono::duration<double>(shape.period);
    return static_cast<float>(30.0 + 25.0 * std::sin(2 * std::numbers::pi * turns));
}

}  // namespace

int WriteNight(const fs::path& readings, const events::EventLog& log, Clock::time_point end, const NightShape& shape) {
    std::error_code made;
    fs::create_directories(readings, made);
    if (made) return made.value();
    const Clock::time_point start = end - shape.length;
    // Centred on the middle of the night: by default the link is lost from 345 to 375 minutes
    // after the start.
    const Clock::time_point lostFrom = start + shape.length / 2 - shape.linkLost / 2;
    const Clock::time_point lostTo = lostFrom + shape.linkLost;
    const std::string unit = journal::UnitName(kAddress, false, 0);
    events::UnitWatch watch;
    std::vector<events::Event> night = {watch.Started(unit, csv::text::TimeStamp(start))};
    std::map<std::string, std::string> days;  // file name, its rows
    model::PollSnapshot reading;
    reading.threshold1 = shape.threshold1;
    reading.threshold2 = shape.threshold2;
    // The end itself gets no reading, only the stop event. The poll step must be above zero or the
    // loop never ends.
    for (Clock::time_point time = start; time < end; time += shape.poll) {
        const std::string stamp = csv::text::TimeStamp(time);
        std::vector<events::Event> more;
        if (time >= lostFrom && time < lostTo) {
            more = watch.LinkFailed(unit, stamp);
        } else {
            reading.concentration = ConcentrationAt(time - start, shape);
            more = watch.Observe(unit, events::ConditionOf(reading), stamp);
            days[std::string(kStem) + "-" + csv::text::DayStamp(time) + ".csv"] +=
                readings::rows::SensorRow(time, reading);
        }
        night.insert(night.end(), more.begin(), more.end());
    }
    night.push_back(watch.Stopped(unit, csv::text::TimeStamp(end)));
    for (const auto& [name, rows] : days) {
        const fs::path file = readings / name;
        // Looked up before opening creates the file; an existing one gets rows without a second
        // header.
        const bool fresh = !fs::exists(file);
        std::ofstream out(file, std::ios::binary | std::ios::app);
        if (fresh) out << csv::text::kByteOrderMark << readings::rows::SensorHeader();
        out << rows;
        // Flushing brings buffered write errors to light; a file that did not open fails here too.
        if (!out.flush()) return EIO;
    }
    return log.Append(night);
}

}  // namespace kalvio::demo
