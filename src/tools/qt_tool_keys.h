#pragma once

class QWidget;

namespace corvane {

// A tool window beside the accounts gets its own keys first: while it has the focus, the
// frame's program-wide shortcuts (Ctrl+C, F1, ...) stay out of it. Covers the window and the
// widgets it has when called.
void KeepKeysFromFrame(QWidget* window);

} // namespace corvane
