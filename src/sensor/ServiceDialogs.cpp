/*
 * Keeps the one shared dialog table, built on first use.
 */
#include "sensor/ServiceDialogs.h"

namespace kalvio::sensor {

SensorServiceDialogs& ServiceDialogs() {
    static SensorServiceDialogs dialogs;
    return dialogs;
}

}  // namespace kalvio::sensor
