#pragma once
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "ui/DialogModel.h"

namespace kalvio::console {

// The states a console's commands are greyed by. A console passes through those it
// has: the indicator console through the first three, the sensor console through all
// but connecting.
enum class ConsoleState {
    Stopped,              // not connected: the port is free
    Connecting,           // the link is being opened and the unit's configuration read
    Running,              // polling its unit
    IndicatorLinked,      // polling a sensor unit routed through the indicator unit
    Adjustment,           // the password was given: the service commands are open
    IndicatorAdjustment,  // the same for a routed sensor unit
};

// When a console offers a command.
class Availability {
public:
    enum class Kind {
        Always,    // never greyed
        InStates,  // offered in the states listed only
        ByOwner,   // greyed by what it drives (the readings log by whether it writes), not by the state
    };

    constexpr Availability(std::initializer_list<ConsoleState> states) : kind_(Kind::InStates) {
        for (ConsoleState state : states) states_ |= Bit(state);
    }
    static constexpr Availability Always() { return Availability(Kind::Always); }
    static constexpr Availability ByOwner() { return Availability(Kind::ByOwner); }

    constexpr Kind Of() const { return kind_; }
    // Whether a console in `state` offers the command; nullopt when its owner says.
    constexpr std::optional<bool> In(ConsoleState state) const {
        if (kind_ == Kind::ByOwner) return std::nullopt;
        return kind_ == Kind::Always || (states_ & Bit(state)) != 0;
    }

private:
    explicit constexpr Availability(Kind kind) : kind_(kind) {}
    static constexpr unsigned Bit(ConsoleState state) { return 1U << static_cast<unsigned>(state); }

    Kind kind_;
    unsigned states_ = 0;
};

// Where the user gives a command: a menu item, or a button of the console's window.
enum class Place { Menu, Button };

// One command of a console: its id, when it is offered, and what it runs.
template <class Console>
struct Command {
    int id = 0;
    Availability available = Availability::Always();
    std::function<void(Console&)> run;
    Place place = Place::Menu;
};

template <class Console>
using CommandTable = std::vector<Command<Console>>;

// Greys each command of `table` as `state` says; those greyed by their owner keep theirs.
template <class Console>
void ShowAvailability(const CommandTable<Console>& table, ConsoleState state, ui::DialogModel& window) {
    for (const auto& command : table) {
        const std::optional<bool> offered = command.available.In(state);
        if (!offered) continue;
        if (command.place == Place::Menu) {
            window.EnableMenuItem(command.id, *offered);
        } else {
            window.Enable(command.id, *offered);
        }
    }
}

// Runs the command `id` of `table` on `console`; false when the table has no such command.
template <class Console>
bool RunCommand(const CommandTable<Console>& table, int id, Console& console) {
    for (const auto& command : table) {
        if (command.id != id) continue;
        if (command.run) command.run(console);
        return true;
    }
    return false;
}

}  // namespace kalvio::console
