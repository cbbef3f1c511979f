#include "sensor/ServiceDialogs.h"

SensorServiceDialogs& ServiceDialogs() {
    static SensorServiceDialogs dialogs;
    return dialogs;
}
