#include "journal/Recorder.h"

#include "platform/FileErrorText.h"
#include "platform/MessageSink.h"
#include "platform/WallClock.h"
#include "csv/CsvText.h"
#include "language/Language.h"

namespace kalvio::journal {

void RecordChange(Recorder* recorder, const Change& change, bool confirmed, const std::string& why) {
    if (recorder) recorder->Record(change, confirmed ? Outcome::Confirmed : Outcome::Refused, confirmed ? "" : why);
}

namespace {
// The pieces of a unit's name, longest first so that none is found inside another.
constexpr const char* kRoutedPiece = "БС с ID ";
constexpr const char* kIndicatorPiece = "БИ с адресом ";
constexpr const char* kAddressPiece = "адрес ";

// A unit reached by its address, under its new one; a routed unit is known by its ID,
// which an address change leaves as it was.
std::string MovedUnitName(const std::string& unit, int address) {
    if (unit.find(kThrough) != std::string::npos) return unit;
    for (const std::string prefix : {kAddressPiece, kIndicatorPiece})
        if (unit.rfind(prefix, 0) == 0) return prefix + std::to_string(address);
    return unit;
}

}  // namespace

std::string LineOf(const std::string& via) { return via.substr(0, via.rfind(", ")); }

std::string UnitName(const std::string& address, bool throughIndicator, int routedId) {
    if (!throughIndicator) return kAddressPiece + address;
    const std::string indicator = kIndicatorPiece + address;
    return routedId == 0 ? indicator : kRoutedPiece + std::to_string(routedId) + kThrough + indicator;
}

std::string ShownUnitName(const std::string& stored) {
    return language::TrPieces(stored, {kIndicatorPiece, kRoutedPiece, kThrough, kAddressPiece});
}

JournalRecorder::JournalRecorder(Journal journal, std::function<Where()> where, std::function<std::string()> engineer,
                                 UnitTags tags)
    : journal_(std::move(journal)), where_(std::move(where)), engineer_(std::move(engineer)), tags_(std::move(tags)) {}

void JournalRecorder::Record(const Change& change, Outcome outcome, const std::string& why) {
    const Where where = where_();
    const Entry entry{csv::text::TimeStamp(platform::WallNow()),
                      where.unit,
                      where.via,
                      change.procedure,
                      change.before,
                      change.after,
                      outcome,
                      why,
                      engineer_(),
                      tags_.TagOf(where.line, where.unit),
                      change.gas};
    if (const int error = journal_.Append(entry))
        platform::ShowMessage(language::Tr(kNotSaved) + platform::FileErrorText(error));
    if (outcome != Outcome::Confirmed || change.movedTo == 0) return;
    // The name the unit is reached by from now on, the way the session would give it.
    const std::string moved = MovedUnitName(where.unit, change.movedTo);
    if (const int error = tags_.Move(where.line, where.unit, moved))
        platform::ShowMessage(language::Tr(kTagNotMoved) + platform::FileErrorText(error));
}

}  // namespace kalvio::journal
