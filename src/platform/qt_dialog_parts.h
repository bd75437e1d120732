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

// The least width at which a small window's title stays readable under the window manager's
// buttons: the title in the title bar's (bold) font and room for an icon and three buttons.
// An empty title is shown as the program's name.
int TitleRoomWidth(const QWidget* window);
// Makes the window at least that wide.
void KeepTitleVisible(QWidget* window);

// Tab (or Shift+Tab) into a group of radio buttons lands on the checked one, as a screen reader
// user expects of a radio group; where none is checked, on the first the Tab reached.
void TabToCheckedRadio(QWidget* group);

// The buttons in a row at the right, tabbing in the row's order after `previous`.
QHBoxLayout* ButtonRow(QWidget* previous, std::initializer_list<QPushButton*> buttons);

} // namespace corvane
