#pragma once

#include <QString>

#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace corvane {

// Widgets of a dialog are named after their control ids ("id172"), so tests and the forms
// refer to the same numbers.
QString ControlName(int id);

// A push button named after its control id. A click does not take the focus: leaving the field
// being typed in is then a move of the user's own, never a side effect of pressing a button.
QPushButton* ControlButton(QWidget* parent, const QString& text, int id);

// The buttons in a row at the right, tabbing in the row's order after `previous`.
QHBoxLayout* ButtonRow(QWidget* previous, std::initializer_list<QPushButton*> buttons);

} // namespace corvane
