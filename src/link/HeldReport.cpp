/*
 * Chains the holds of each thread through a thread-local pointer to the innermost one.
 */
#include "link/HeldReport.h"

#include "platform/MessageSink.h"

namespace kalvio::link {

namespace {
thread_local HeldReport* innermost = nullptr;
}  // namespace

HeldReport::HeldReport() : outer_(innermost) { innermost = this; }

HeldReport::~HeldReport() {
    // Done first, so the calls below reach the outer hold, or the screen when there is none.
    innermost = outer_;
    if (outer_) NoteFailure(why_);
    for (const std::string& text : texts_) Tell(text);
}

void HeldReport::Tell(const std::string& text) {
    if (innermost)
        innermost->texts_.push_back(text);
    else
        kalvio::platform::ShowMessage(text);
}

void HeldReport::NoteFailure(const std::string& why) {
    if (innermost && innermost->why_.empty()) innermost->why_ = why;
}

}  // namespace kalvio::link
