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
constexpr const char* kViaPiece = " через ";
constexpr const char* kAddressPiece = "адрес ";
}  // namespace

std::string UnitName(const std::string& address, bool throughIndicator, int routedId) {
    if (!throughIndicator) return kAddressPiece + address;
    const std::string indicator = kIndicatorPiece + address;
    return routedId == 0 ? indicator : kRoutedPiece + std::to_string(routedId) + kViaPiece + indicator;
}

std::string ShownUnitName(const std::string& stored) {
    return language::TrPieces(stored, {kIndicatorPiece, kRoutedPiece, kViaPiece, kAddressPiece});
}

JournalRecorder::JournalRecorder(Journal journal, std::function<Where()> where)
    : journal_(std::move(journal)), where_(std::move(where)) {}

void JournalRecorder::Record(const Change& change, Outcome outcome, const std::string& why) {
    const Where where = where_();
    const Entry entry{csv::text::TimeStamp(platform::WallNow()),
                      where.unit,
                      where.via,
                      change.procedure,
                      change.before,
                      change.after,
                      outcome,
                      why};
    if (const int error = journal_.Append(entry))
        platform::ShowMessage(language::Tr(kNotSaved) + platform::FileErrorText(error));
}

}  // namespace kalvio::journal
