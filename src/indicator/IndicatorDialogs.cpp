/*
 * Keeps one dialog table for the whole program, made on first use and handed out by reference.
 */
#include "indicator/IndicatorDialogs.h"

namespace kalvio::indicator {

IndicatorDialogs& Dialogs() {
    static IndicatorDialogs dialogs;
    return dialogs;
}

}  // namespace kalvio::indicator
