/*
 * Joins the journal, a session's place and the stored engineer into a recorder.
 */
#include "app/ServiceRecord.h"

#include "options/Engineer.h"

namespace kalvio::app {

std::unique_ptr<journal::Recorder> ServiceRecordOf(const console::ConsoleSession& session) {
    // The session is held by reference and must outlive the recorder.
    return std::make_unique<journal::JournalRecorder>(
        journal::Journal(), [&session] { return session.Where(); }, options::StoredEngineer);
}

}  // namespace kalvio::app
