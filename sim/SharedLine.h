#pragma once
#include <memory>
#include <string>
#include <vector>

#include "PtyServer.h"
#include "Simulator.h"

namespace kalvio::sim {

// Several units on one serial line, each at its own address and line speed, served on
// one pseudo-terminal whose traffic is paced at the speed the tool sets. A unit at
// another speed than the line's hears garbage and its answers reach the tool as garbage.
class SharedLine {
public:
    struct Unit {
        Simulator::Kind kind = Simulator::Kind::Sensor;
        int address = 1;
        int baud = 9600;
    };

    SharedLine() = default;
    ~SharedLine();
    SharedLine(const SharedLine&) = delete;
    SharedLine& operator=(const SharedLine&) = delete;

    // Adds a unit whose speed register holds `unit.baud`; false with `error` set when its
    // kind has no such speed or the line is already served.
    bool Add(const Unit& unit, std::string* error = nullptr);
    // Serves the line with what `line` makes of its bytes; returns the path a serial
    // port opens, or "" with `error` set.
    std::string StartPty(const std::string& link = {}, std::string* error = nullptr, const LineFaults& line = {});
    void Stop();
    // The adapter pulled and put back (PtyServer::Pull, PutBack).
    void PullAdapter();
    bool PutBackAdapter(std::string* error = nullptr);

    // The i-th unit added, for its control commands (e.g. "fault slow 40").
    Simulator& UnitAt(std::size_t i) { return *units_.at(i).simulator; }
    std::size_t Size() const { return units_.size(); }

private:
    struct Placed {
        std::unique_ptr<Simulator> simulator;
        int baud;
    };
    std::vector<Placed> units_;
    std::unique_ptr<PtyServer> pty_;
};

}  // namespace kalvio::sim
