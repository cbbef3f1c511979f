#pragma once
#include <cstdint>

#include "console/ConsoleSession.h"

namespace kalvio::indicator {

// How the indicator unit is told to route, by the transport the link speaks: the
// command written after the ID, and the register read once after it.
struct RouteCommands {
    std::uint16_t command = 0;
    int readRegister = 0;
};

// Routes the indicator unit to the sensor unit with `id`: the ID, the command, one read
// of the route register. From then on the session names that unit. Non-zero when the
// indicator unit took both writes; the link has said why otherwise.
int RouteTo(console::ConsoleSession& session, int id, const RouteCommands& route);

// Ends the route (the ID cleared, then the command), whatever the unit answered: it must
// not stay routed. The session's changes go to the indicator unit itself again.
void ReleaseRoute(console::ConsoleSession& session, const RouteCommands& route);

}  // namespace kalvio::indicator
