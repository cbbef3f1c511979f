#pragma once
#include <QFont>

#include "ui/DialogUnits.h"
#include "ui/Template.h"

namespace kalvio::qt {

// The template's font, with the old bitmap dialog fonts mapped to a sans-serif face
// that has Cyrillic.
QFont DialogFont(const ui::DialogTemplate& dialogTemplate);

// Base units from the font's own metrics, widened where a label, button or box title of
// the template would otherwise not fit its rectangle, so no text is clipped.
ui::BaseUnits MeasureBaseUnits(const ui::DialogTemplate& dialogTemplate);

}  // namespace kalvio::qt
