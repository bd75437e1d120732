#pragma once

class QWidget;

namespace corvane {

// A tool window beside the accounts gets its own keys first: while it has the focus, the
// frame's program-wide shortcuts (Ctrl+C, F1, ...) stay out of it. Covers the window and the
// widgets it has when called.
void KeepKeysFromFrame(QWidget* window);

// Where a tool window first appears: at the right of the frame, outside it when the screen has
// room, else just inside its right edge, near its top or its bottom, so that two tools and the
// account windows (which open at the top left) overlap little.
void PlaceBesideFrame(QWidget* tool, const QWidget* frame, bool nearTop);

} // namespace corvane
