/*
 * Writes the ID before the command and calls session.Route() after both writes succeed, so a
 * failed RouteTo() leaves the session's naming unchanged. ReleaseRoute() releases the session even
 * when there is no link.
 */
#include "indicator/Routing.h"

#include "link/Connect1.h"
#include "model/IndicatorMap.h"

namespace kalvio::indicator {

int RouteTo(console::ConsoleSession& session, int id, const RouteCommands& route) {
    link::CConnect* link = session.Link();
    if (!link) return 0;
    const auto unit = static_cast<std::uint16_t>(id);
    if (!link->WriteRegisters(model::indicator::kRouteId, 1, &unit)) return 0;
    if (!link->WriteRegister21(route.command)) return 0;
    link::FrameBuffer reply{};
    // The outcome of this read does not affect the result.
    link->ReadRegisters(route.readRegister, 1, reply);
    session.Route(id);
    return 1;
}

void ReleaseRoute(console::ConsoleSession& session, const RouteCommands& route) {
    if (link::CConnect* link = session.Link()) link->WriteRegister21Clearing22(route.command);
    session.Release();
}

}  // namespace kalvio::indicator
