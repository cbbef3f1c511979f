#include "indicator/UnitSurvey.h"

#include <algorithm>

#include "link/Connect1.h"
#include "link/HeldReport.h"
#include "model/IndicatorMap.h"
#include "model/LiveRecords.h"

namespace kalvio::indicator {

namespace {

namespace ind = model::indicator;
namespace reg = model::sensor;

constexpr const char* kNoReason = "Нет связи с устройством";

// The live records of `entries` entries in one reply; false when a read failed.
bool ReadRecords(link::CConnect& link, int entries, link::FrameBuffer& records) {
    const auto reads = model::RecordReads(entries);
    if (!link.ReadRegisters(reads[0].first, reads[0].count, records)) return false;
    if (reads.size() < 2) return true;
    link::FrameBuffer second{};
    if (!link.ReadRegisters(reads[1].first, reads[1].count, second)) return false;
    model::MergeRecordReplies(records, reads[0].count, second, reads[1].count);
    return true;
}

// Reads the routed unit; Answered or Silent.
void ReadRouted(link::CConnect& link, SurveyedUnit& unit) {
    link::HeldReport held;
    link::FrameBuffer reply{};
    if (link.ReadRegisters(link::RegisterBase + reg::kPollFirst, reg::kPollCount, reply)) {
        unit.reply = SurveyedUnit::Reply::Answered;
        unit.words = model::DecodePollSnapshot(reply).words;
    } else {
        unit.reply = SurveyedUnit::Reply::Silent;
        unit.why = held.WhyOr(kNoReason);
    }
    // A unit that does not answer is a row of the table, not a box.
    held.TakeTexts();
}

}  // namespace

int SurveyedCount(const SurveyPlan& plan) {
    const int entries = static_cast<int>(plan.entryIds.size());
    return std::clamp(entries, 1, ind::kMaxEntries) - 1;
}

SurveyResult RunSurvey(console::ConsoleSession& session, const SurveyPlan& plan, const journal::UnitTags& tags,
                       const std::atomic<bool>& run, SurveyObserver& observer) {
    SurveyResult result;
    const int total = SurveyedCount(plan);
    link::CConnect* link = session.Link();
    if (total == 0 || !link) return result;
    // The indicator unit's own failures end the survey with one text, told by the window.
    link::HeldReport held;
    link::FrameBuffer records{};
    if (!ReadRecords(*link, static_cast<int>(plan.entryIds.size()), records)) {
        result.failure = held.WhyOr(kNoReason);
        held.TakeTexts();
        return result;
    }
    bool routed = false;
    for (int entry = 0; entry < total; ++entry) {
        if (!run) {
            result.stopped = true;
            break;
        }
        SurveyedUnit unit;
        unit.entry = entry;
        unit.id = plan.entryIds[static_cast<std::size_t>(entry)];
        observer.Surveying(entry, total, unit.id);
        if (unit.id != 0) {
            const journal::Where where = session.WhereOf(unit.id);
            unit.tag = tags.TagOf(where.line, where.unit);
        }
        if (unit.id == 0) {
            unit.reply = SurveyedUnit::Reply::NotConfigured;
        } else if (model::DecodeLiveRecord(records, entry).linkLost != 0) {
            unit.reply = SurveyedUnit::Reply::LinkLost;
        } else {
            if (!RouteTo(session, unit.id, plan.route)) {
                result.failure = held.WhyOr(kNoReason);
                break;
            }
            routed = true;
            ReadRouted(*link, unit);
        }
        result.units.push_back(unit);
        observer.Surveyed(unit);
    }
    // Released also after a failed route: the unit before it may still be routed.
    if (routed || !result.failure.empty()) ReleaseRoute(session, plan.route);
    held.TakeTexts();
    return result;
}

}  // namespace kalvio::indicator
