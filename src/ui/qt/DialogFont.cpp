/*
 * Chooses a dialog's font and computes the base units that turn its dialog units into pixels.
 * MeasureBaseUnits measures in the font DialogFont gives, so measuring and display agree. It
 * starts from the average letter width and the line height, then widens the horizontal unit for
 * the control that needs the most, up to a cap; the vertical unit stays as measured.
 */
#include "ui/qt/DialogFont.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace kalvio::qt {
namespace {

bool IsLegacyDialogFont(const std::string& name) {
    return name.empty() || name == "MS Sans Serif" || name == "MS Shell Dlg" || name == "MS Shell Dlg 2" ||
           name == "System" || name == "Microsoft Sans Serif";
}

// Pixels a control needs besides its text.
int Decoration(ui::ControlKind kind) {
    QStyle* style = QApplication::style();
    switch (kind) {
        case ui::ControlKind::Radio:
            return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                   style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) + 2;
        case ui::ControlKind::Check:
            return style->pixelMetric(QStyle::PM_IndicatorWidth) + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) +
                   2;
        case ui::ControlKind::Button:
        case ui::ControlKind::DefaultButton: return 2 * style->pixelMetric(QStyle::PM_ButtonMargin) + 4;
        case ui::ControlKind::GroupBox: return 16;
        case ui::ControlKind::Static: return 1;
        default: return -1;  // not a text-bearing control
    }
}

}  // namespace

QFont DialogFont(const ui::DialogTemplate& dialogTemplate) {
    QFont font(IsLegacyDialogFont(dialogTemplate.fontName) ? QStringLiteral("DejaVu Sans")
                                                           : QString::fromStdString(dialogTemplate.fontName));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(std::max(dialogTemplate.fontSize, 1));
    return font;
}

ui::BaseUnits MeasureBaseUnits(const ui::DialogTemplate& dialogTemplate) {
    const QFontMetrics metrics(DialogFont(dialogTemplate));
    const int alphabet =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Average letter width rounded to the nearest pixel: an alphabet of 390 pixels gives 15, then
    // 16 / 2 = 8, for 7.5 per letter.
    ui::BaseUnits units{(alphabet / 26 + 1) / 2, metrics.height()};
    const int average = units.x;
    for (const ui::ControlTemplate& c : dialogTemplate.controls) {
        const int decoration = Decoration(c.kind);
        // The width check also keeps the division below from dividing by zero.
        if (decoration < 0 || c.text.empty() || c.width <= 0) continue;
        // A label taller than one line wraps instead of widening the dialog.
        if (c.kind == ui::ControlKind::Static && ui::DialogToPixelsY(units, c.height) >= 2 * metrics.height()) continue;
        const int needed = metrics.horizontalAdvance(QString::fromStdString(c.text)) + decoration;
        // One horizontal base unit spans 4 dialog units: 120 pixels needed in a width of 50 gives
        // 9.6, rounded up to 10, which makes the control 125 pixels wide.
        const int baseX = static_cast<int>(std::ceil(needed * 4.0 / c.width));
        // A template far off its own font is not worth doubling every dialog for.
        units.x = std::max(units.x, std::min(baseX, 2 * average));
    }
    return units;
}

}  // namespace kalvio::qt
