#pragma once

#include <cstdint>
#include <vector>

class QAccessibleEvent;

namespace corvane {

class RegisterView;

// The register as a table for screen readers and other assistive technology: one row per
// entry in the register's order, the shown columns with their headings, the texts as painted.
// Nothing of it is built until a client asks, and the window's notices below return at once
// while no client listens.
namespace register_accessibility {

// Lets Qt find the table for every register view; called when the first view is made.
void Install();

// The entries, their order, the columns or the starting balance changed.
void ContentsChanged(RegisterView* view);
// The entries at these positions were selected or unselected; empty when many were (Select
// All, Unselect All, an edit that clears the selection).
void SelectionChanged(RegisterView* view, const std::vector<std::int32_t>& positions);
// The current entry moved, or the register took the keyboard focus.
void CurrentChanged(RegisterView* view);
// The current entry's cleared flag was toggled from the keyboard: the cell showing it takes the
// focus, so a screen reader says its new text.
void ClearedToggled(RegisterView* view);

// Sees every event the register sends while someone listens, also where the platform has no
// bridge to pass it on (the offscreen platform of the tests).
using EventWatcher = void (*)(QAccessibleEvent*);
void WatchEvents(EventWatcher watcher);

} // namespace register_accessibility

} // namespace corvane
