#pragma once

#include <QString>

class QAbstractItemView;
class QAccessibleEvent;
class QAccessibleInterface;
class QModelIndex;
class QWidget;

namespace corvane {

// Qt 6.4 has no announcement event. A screen reader reads out a new description of the object
// it presents (the one with the keyboard), so a short message is said by giving it to that
// object as its description. The description stays: whoever comes back to it hears it again.
// The window also shows the text as a notification, which Orca 43 speaks at once (it cannot read
// a description change as Qt 6.4 sends it).
void Announce(QWidget* focused, const QString& text);
// The same for an object without a widget of its own (a cell of a table); `tell` passes the
// events on (by default to Qt's bridge).
void Announce(QAccessibleInterface* focused, const QString& text,
              void (*tell)(QAccessibleEvent*) = nullptr);

// The text last announced on an object that has no widget (empty when none).
QString AnnouncedText(QAccessibleInterface* object);

// Whether a screen reader listens (or a test, where the platform has no bridge to the bus).
// The first call starts watching for accessibility being switched on: make it early.
bool AccessibilityListening();
// Passes an event on to Qt's bridge to the bus, and to the watcher below.
void TellAccessibility(QAccessibleEvent* event);
// Sees every event told, and every description announced, also where the platform has no
// bridge (the offscreen platform of the tests). Null stops watching.
using AccessibleEventWatcher = void (*)(QAccessibleEvent*);
void WatchAccessibleEvents(AccessibleEventWatcher watcher);

// The accessible cell of a table view's item (null when there is none).
QAccessibleInterface* ItemCell(QAbstractItemView* view, const QModelIndex& index);

} // namespace corvane
