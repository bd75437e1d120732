#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace corvane {

// Whether a focus change means the user left a field: a message box or another window taking
// the activation, or a popup opening, does not.
bool LeavesField(Qt::FocusReason reason);

// Runs check after the user leaves the field, once the event that moved the focus has finished
// (so no message box opens in the middle of a mouse click). The watch lives as long as the field.
void CheckOnLeaving(QWidget* field, std::function<void()> check);

} // namespace corvane
