/*
 * Computes the WCAG contrast ratio of two colours from their relative luminance, and supplies
 * fixed colours for selected rows and for note text. UseReadableSelection writes that selection
 * blue and white text into a widget's palette.
 */
#include "platform/qt_contrast.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

double Linear(double channel) {
    // Undoes the sRGB gamma: values up to 0.04045 are scaled linearly and the rest follow a 2.4
    // power curve, so 0.5 becomes about 0.214.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The 0.05 added to both sides keeps black on black from dividing by zero; black on white
    // gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableSelectionColour() {
    return QColor(0x1d, 0x5f, 0x96);
}

void UseReadableSelection(QWidget* view) {
    QPalette palette = view->palette();
    // The Inactive group is set too, so a selection stays readable when its window loses the
    // focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, ReadableSelectionColour());
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    view->setPalette(palette);
}

QColor NoteTextColour() {
    return QColor(0x50, 0x50, 0x50);
}

} // namespace corvane
