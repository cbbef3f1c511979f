/*
 * Puts several simulated units on one pseudo-terminal. Add turns each unit into its own Simulator
 * paired with a line speed, and StartPty hands pointers to them to a PtyServer. Once a server
 * exists Add refuses, even after Stop, because Stop ends the server but keeps the object.
 */
#include "SharedLine.h"

#include <algorithm>
#include <iterator>

#include "IndicatorRegisters.h"
#include "SensorRegisters.h"

namespace kalvio::sim {

namespace {

// Index of `baud` in `rates`, or -1.
template <typename Rates>
int IndexOf(const Rates& rates, int baud) {
    const auto at = std::find(std::begin(rates), std::end(rates), baud);
    return at == std::end(rates) ? -1 : static_cast<int>(at - std::begin(rates));
}

}  // namespace

SharedLine::~SharedLine() { Stop(); }

bool SharedLine::Add(const Unit& unit, std::string* error) {
    const auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (pty_) return fail("the line is already served");
    const bool sensor = unit.kind == Simulator::Kind::Sensor;
    // The position of the speed in the kind's own table is what the speed register stores, so a
    // speed missing from that table leaves nothing to write and the unit is refused.
    const int index = sensor ? IndexOf(sensor::kBaudRates, unit.baud) : IndexOf(indicator::kBaudRates, unit.baud);
    if (index < 0) return fail("no such line speed for this unit: " + std::to_string(unit.baud));
    Simulator::Options options;
    options.kind = unit.kind;
    options.address = unit.address;
    options.newUnit = false;
    auto simulator = std::make_unique<Simulator>(options);
    // The unit's own record of its speed agrees with the speed its UART runs at.
    simulator->SetRegister(sensor ? sensor::kBaudIndex : indicator::kWordPcBaud, static_cast<std::uint16_t>(index));
    units_.push_back({std::move(simulator), unit.baud});
    return true;
}

std::string SharedLine::StartPty(const std::string& link, std::string* error, const LineFaults& line) {
    std::vector<LineUnit> attached;
    // The pointers stay good while the server runs: each Simulator sits behind a unique_ptr, and
    // Add takes no more units once pty_ is set.
    for (const Placed& p : units_) attached.push_back({p.simulator.get(), p.baud});
    auto server = std::make_unique<PtyServer>(std::move(attached), line);
    std::string why;
    // Paced at the tool's speed: a line's timing is what a scan of it measures.
    if (!server->Start(link, -1, why)) {
        if (error) *error = why;
        return {};
    }
    pty_ = std::move(server);
    return pty_->SlavePath();
}

void SharedLine::Stop() {
    if (pty_) pty_->Stop();
}

void SharedLine::PullAdapter() {
    if (pty_) pty_->Pull();
}

bool SharedLine::PutBackAdapter(std::string* error) {
    // Stands as the error when there is no server to ask.
    std::string why = "the line is not served";
    if (pty_ && pty_->PutBack(why)) return true;
    if (error) *error = why;
    return false;
}

}  // namespace kalvio::sim
