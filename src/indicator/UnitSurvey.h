#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "console/ConsoleSession.h"
#include "indicator/Routing.h"
#include "journal/UnitTags.h"
#include "model/PollSnapshot.h"

namespace kalvio::indicator {

// One sensor unit behind the indicator unit as the survey found it.
struct SurveyedUnit {
    enum class Reply {
        Answered,       // routed to and read: `words` hold its registers 0..31
        LinkLost,       // the indicator unit reports it has lost the unit: not routed to
        Silent,         // routed to, but the read through the route failed (`why`)
        NotConfigured,  // its entry holds no ID
    };
    int entry = 0;
    int id = 0;
    std::string tag;
    Reply reply = Reply::NotConfigured;
    std::string why;
    model::PollWords words{};
};

// The units a survey goes through: the IDs of the indicator unit's entries as its
// console read them (the new-unit entry last, which is no configured unit), and how the
// link's transport routes.
struct SurveyPlan {
    std::vector<int> entryIds;
    RouteCommands route;
};

struct SurveyResult {
    std::vector<SurveyedUnit> units;  // in entry order, as far as the survey got
    bool stopped = false;
    // The indicator unit itself failed (the survey ended there): why, in the link's words.
    std::string failure;
};

// Told from the survey's thread as it goes.
class SurveyObserver {
public:
    virtual ~SurveyObserver() = default;
    // Before unit `done` of `total` (its ID `id`) is surveyed.
    virtual void Surveying(int done, int total, int id) = 0;
    virtual void Surveyed(const SurveyedUnit& unit) = 0;
};

// How many units the plan surveys.
int SurveyedCount(const SurveyPlan& plan);

// Reads the live records once (which units the indicator unit still hears), then routes
// to each configured unit in turn, as the routed console does, reads its registers 0..31
// (thresholds, calibration record and day, concentration, state), and releases the route
// at the end, also when stopped or failed. A unit that does not answer is listed as such;
// its link's texts open no box. Ends within an exchange of `run` being cleared.
SurveyResult RunSurvey(console::ConsoleSession& session, const SurveyPlan& plan, const journal::UnitTags& tags,
                       const std::atomic<bool>& run, SurveyObserver& observer);

}  // namespace kalvio::indicator
