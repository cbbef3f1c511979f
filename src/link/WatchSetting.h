#pragma once

namespace kalvio::link {

class PendingMessages;

// Watch mode: a console keeps polling through failed cycles, marks its values stale and
// says so in a line of its own instead of a message box. Off unless stored as on.
bool ReadWatchMode();
void SaveWatchMode(bool on, PendingMessages& messages);

}  // namespace kalvio::link
