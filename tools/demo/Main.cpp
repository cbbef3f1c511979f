// kalvio-night READINGS_FOLDER EVENTS_FOLDER: the night before now, written for the demo.
#include <chrono>
#include <cstring>
#include <iostream>

#include "Night.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kalvio-night READINGS_FOLDER EVENTS_FOLDER\n";
        return 2;
    }
    const int error =
        kalvio::demo::WriteNight(argv[1], kalvio::events::EventLog(argv[2]), std::chrono::system_clock::now());
    if (error) std::cerr << "kalvio-night: " << std::strerror(error) << "\n";
    return error ? 1 : 0;
}
