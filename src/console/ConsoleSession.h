#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "journal/Recorder.h"
#include "link/LinkFwd.h"
#include "model/PollSnapshot.h"

namespace kalvio::console {

// What one console is connected to, held once: its link, its console mode, the sensor
// unit the indicator unit routes to, and where the unit is as the link opened it. The
// console owns it; its dialogs and the recorder of their changes are handed it, so an
// entry names the place of the exchange that made it, never a re-read settings file.
class ConsoleSession {
public:
    explicit ConsoleSession(int consoleMode);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    int Mode() const { return mode_; }
    // A direct line's link may find the unit at the new-unit address.
    void SetMode(int consoleMode) { mode_ = consoleMode; }

    link::CConnect* Link() const { return link_; }
    // The link this session made and owns; null while it uses a lent one or none.
    link::CConnect* OwnLink() const { return own_.get(); }
    // Takes a link of the console's own in place of the one before, which goes (its
    // exchanges must be over), and sets the register base its units are reached at.
    void Own(std::unique_ptr<link::CConnect> link, int registerBase);
    // A link another console owns and keeps open for this one's lifetime; the lender
    // has set the register base.
    void Lend(link::CConnect* link);
    // The process-wide base the register numbers of a sensor unit are offset by.
    static void SetRegisterBase(int base);

    // The ID of the sensor unit the indicator unit routes to while a procedure may
    // change it; 0 while the changes go to the unit on the link itself.
    int RoutedUnit() const { return routedUnit_; }
    void Route(int unitId) {
        routedUnit_ = unitId;
        ForgetPoll();
    }
    void Release() {
        routedUnit_ = 0;
        ForgetPoll();
    }

    // The sensor unit's registers as its console's last poll read them: the values a
    // procedure changes, as found, with no exchange of its own. Nothing before the
    // first poll and after the link or the route changed. Safe from any thread.
    std::optional<model::PollWords> AsFound() const;
    void KeepPoll(const model::PollWords& words);
    void ForgetPoll();

    // The unit and the line of the exchanges now: what the record stamps on a change.
    // Safe from any thread; it never waits for an exchange.
    journal::Where Where() const { return WhereOf(routedUnit_); }
    // Where the sensor unit with `unitId` behind this session's indicator unit is (0: the
    // unit on the link itself), routed now or not.
    journal::Where WhereOf(int unitId) const;

private:
    std::atomic<int> mode_;
    std::atomic<int> routedUnit_{0};
    std::unique_ptr<link::CConnect> own_;
    std::atomic<link::CConnect*> link_{nullptr};
    mutable std::mutex pollLock_;
    std::optional<model::PollWords> lastPoll_;
};

}  // namespace kalvio::console
