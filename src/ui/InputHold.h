#pragma once
#include <cstdint>

namespace kalvio::ui {

// While the window thread waits for work off it (an exchange a dialog's button started),
// or a message box stands beside windows that stay usable, the windows go on taking input
// at once (they move and repaint, their menus open, their fields take typing), but the
// commands of the dialogs running when the hold began are refused: given meanwhile, a
// click must neither run inside the exchange nor be kept and run after it. A dialog that
// opens during the hold takes its own input.
//
//   const ui::InputHold hold;   // for as long as the window waits
class InputHold {
public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

private:
    std::uint64_t lastRun_;  // the newest dialog run held
};

// Numbers a dialog's run: a later run, a larger number.
std::uint64_t NumberNextRun();
// Whether the commands of the run numbered `run` are refused right now; from any thread.
bool CommandsHeld(std::uint64_t run);
// Whether any hold is on.
bool InputHeld();

}  // namespace kalvio::ui
