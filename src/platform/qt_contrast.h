#pragma once

#include <QColor>

class QWidget;

namespace corvane {

// The contrast ratio of two colours as WCAG 2.1 defines it, from 1 (the same) to 21 (black on
// white); text needs 4.5 and more.
double ContrastRatio(const QColor& a, const QColor& b);

// Selected lines of a list or table: white on a blue dark enough for text (the style's own
// highlight gives white text 3.7:1).
void UseReadableSelection(QWidget* view);
QColor ReadableSelectionColour();

// A note's text: quieter than the text around it, still readable on a light window.
QColor NoteTextColour();

} // namespace corvane
