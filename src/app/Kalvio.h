#pragma once
#include <functional>

namespace kalvio::app {

// The application object: asks for the device type, runs that unit's console modally
// for the rest of the run, and ends the program when the console closes.
class CKalvioApp {
public:
    // Each runs one console modally: the indicator console, or the sensor console in
    // direct mode.
    struct Consoles {
        std::function<void()> indicator;
        std::function<void()> sensor;
    };

    explicit CKalvioApp(Consoles consoles);

    // Start-up, in order; returns the program's exit status.
    int InitInstance();

private:
    Consoles consoles_;
};

}  // namespace kalvio::app
