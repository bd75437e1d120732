#pragma once

class QWidget;

namespace corvane {

// The splash shown at start-up; it closes itself after the given time.
void RunSplash(QWidget* parent, int milliseconds);
// "AboutBox".
void RunAboutBox(QWidget* parent, bool fromAccountMenu);

} // namespace corvane
