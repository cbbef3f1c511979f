/*
 * Holds a console's link, mode, route and last poll, and derives from them the place its changes
 * are recorded under. A change of link drops the kept poll, since those registers came from the
 * link before.
 */
#include "console/ConsoleSession.h"

#include <string>

#include "link/Connect1.h"
#include "link/UnitModes.h"

namespace kalvio::console {

ConsoleSession::ConsoleSession(int consoleMode) : mode_(consoleMode) {}

// Defined here because unique_ptr needs the complete CConnect to delete it.
ConsoleSession::~ConsoleSession() = default;

void ConsoleSession::Own(std::unique_ptr<link::CConnect> link, int registerBase) {
    ForgetPoll();
    // Switched before own_ is assigned: that assignment destroys the earlier link, and Link() must
    // no longer hand it out by then.
    link_ = link.get();
    own_ = std::move(link);
    SetRegisterBase(registerBase);
}

void ConsoleSession::Lend(link::CConnect* link) {
    ForgetPoll();
    link_ = link;
}

std::optional<model::PollWords> ConsoleSession::AsFound() const {
    std::lock_guard lock(pollLock_);
    return lastPoll_;
}

void ConsoleSession::KeepPoll(const model::PollWords& words) {
    std::lock_guard lock(pollLock_);
    lastPoll_ = words;
}

void ConsoleSession::ForgetPoll() {
    std::lock_guard lock(pollLock_);
    lastPoll_.reset();
}

void ConsoleSession::SetRegisterBase(int base) { link::RegisterBase = base; }

journal::Where ConsoleSession::WhereOf(int unitId) const {
    // Loaded once, so the null check and the call to Place() use the same pointer even if another
    // thread changes link_.
    const link::CConnect* link = link_;
    const link::LinkPlace place = link ? link->Place() : link::LinkPlace{};
    const int mode = mode_;
    const bool throughIndicator = mode == link::kIndicatorMode || mode == link::kRoutedMode;
    return {journal::UnitName(std::to_string(place.unitAddress), throughIndicator, unitId), place.via,
            journal::LineOf(place.via)};
}

}  // namespace kalvio::console
