#pragma once

namespace kalvio::link {

// How a console reaches its unit. The same numbers are the console mode a console hands
// to the dialogs it opens and the device mode of a link.
enum UnitMode : int {
    kIndicatorMode = 0,  // the indicator console and its own link
    kRoutedMode = 3,     // a sensor unit reached through the indicator unit's routing window
    kDirectMode = 5,     // a sensor unit on a direct line
    kNewUnitMode = 25,   // a sensor unit at the new-unit address
};

}  // namespace kalvio::link
