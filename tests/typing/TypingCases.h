#pragma once
// Every dialog with more than one field or a drop-down list, as a user fills it in: the
// one table that each renderer's real-window test drives with its own user, and what a
// run of it sends, shows and stores, to be compared with the scripted backend's run.
#include <functional>
#include <string>
#include <vector>

#include "NamedCase.h"
#include "Seen.h"
#include "link/Connect1.h"
#include "ui/Dialog.h"
#include "ui/ScriptedBackend.h"

namespace kalvio::test::typing {

struct Field {
    int id;
    std::string text;  // typed, or the entry picked from a drop-down list
};

// What the user does in one window, in the order the windows open.
struct Window {
    int templateId;
    std::vector<Field> fields;
    int button;  // clicked once
    // For a window that stays open: once `ready` holds, this button closes it.
    int closeWith = 0;
    std::function<bool(const ui::Dialog&)> ready = nullptr;
    // For a window that reads what it shows once open: the user acts once this holds.
    std::function<bool(const ui::Dialog&)> loaded = nullptr;
};

// The unit the dialog reaches, as the simulator plays it (tests/support/ConsoleFixture.h
// names the same units for the programs that serve them out of process).
enum class Unit { None, Sensor, Indicator };

struct TypingCase : NamedCase {
    Unit unit;
    int deviceMode;  // of the serial link to the unit
    std::vector<Window> windows;
    std::function<int(link::CConnect* link)> open;  // the link is null when there is no unit
};

const std::vector<TypingCase>& Cases();

// What came of one run: the dialog's result, the field texts each window held before
// its button was clicked, the requests sent (a request repeated in a row counts once:
// retries and polling), the messages shown and the settings stored.
struct Outcome {
    int result = 0;
    std::vector<std::vector<std::string>> received;
    std::vector<Seen> sent;
    std::vector<std::string> messages;
    std::vector<std::string> stored;
};

// Runs the case's dialog over `link` (to a fresh unit, the settings naming its line)
// once `user` has been set going, and records what came of it.
Outcome Run(const TypingCase& c, link::CConnect* link, const std::function<void(Outcome&)>& user);

// The same user on the scripted backend, for Run.
void Script(ui::ScriptedBackend& backend, const TypingCase& c, Outcome& outcome);

// What window `w` held in its fields.
std::vector<std::string> Held(const ui::Dialog& dialog, const Window& w);
// Whether window `w` that stays open may be closed now.
bool Ready(const ui::Dialog& dialog, const Window& w);

// A run in real windows against the scripted run of the same case: each window held
// what was typed, and the two sent, showed and stored the same.
void ExpectSame(const TypingCase& c, const Outcome& scripted, const std::vector<std::string>& scriptedMessages,
                const Outcome& real);

}  // namespace kalvio::test::typing
