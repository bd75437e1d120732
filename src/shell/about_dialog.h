#pragma once

class QDialog;
class QWidget;

namespace corvane {

// The splash shown at start-up, waited for: it closes itself after the given time, at a click or
// a key.
void RunSplash(QWidget* parent, int milliseconds);
// The same splash shown while the program goes on (opening files named on its command line):
// it also gives way as soon as another window of the program appears (a question, a password
// prompt), and goes when it closes.
QDialog* ShowSplash(QWidget* parent, int milliseconds);
// "AboutBox".
void RunAboutBox(QWidget* parent, bool fromAccountMenu);

} // namespace corvane
