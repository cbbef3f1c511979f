#pragma once
#include <memory>

#include "console/ConsoleSession.h"
#include "journal/Recorder.h"

namespace kalvio::app {

// The user's service record, as the consoles hand it to their dialogs: each change is
// stamped with the place the session's link reached at that moment.
std::unique_ptr<journal::Recorder> ServiceRecordOf(const console::ConsoleSession& session);

}  // namespace kalvio::app
