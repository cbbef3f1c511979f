#pragma once
#include <chrono>
#include <functional>

#include "platform/ui/DialogUnits.h"
#include "platform/ui/Template.h"

namespace kalvio::ui {

class Dialog;

// What shows dialogs: the Qt renderer in the application, the scripted backend in tests.
// Chosen once at start-up.
class Backend {
public:
    virtual ~Backend() = default;
    // The base units of a template's font.
    virtual BaseUnits UnitsFor(const DialogTemplate& dialogTemplate) = 0;
    // Runs `dialog` modally on the calling thread: BeginRun, DeliverInit, input until the
    // dialog has ended, FinishRun; returns its result.
    virtual int RunModal(Dialog& dialog) = 0;
    // See Dialog::WaitServing.
    virtual bool WaitServing(const std::function<bool()>& done, std::chrono::milliseconds bound) = 0;
};

// The installed backend; the scripted backend with no scripts when none is installed.
Backend& CurrentBackend();
// Installs `backend` (nullptr restores the default); returns the previous one.
Backend* InstallBackend(Backend* backend);

}  // namespace kalvio::ui
