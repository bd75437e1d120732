#pragma once

#include "reminders/reminder.h"

#include <vector>

namespace corvane {

// The reminders of one store, the due ones included, in list order.
std::vector<Reminders> StoredReminders(ReminderStore& store);

// What a copy of the program writes to the reminders file when another copy may have written it
// since this one read it: base is what this copy read, mine what it holds now, disk what the
// file holds now. This copy's own changes are applied on top of the file: the reminders it
// added are put first, the ones it deleted are taken out, and the ones it moved on (Clear) are
// moved on there too. A reminder is known by its days, amount and description; clearing only
// moves its dates, so of two copies that both cleared one reminder the later dates win and the
// reminder is kept once, never shown twice. A reminder another copy deleted stays deleted even
// when this one cleared it; one this copy deleted goes even when another copy cleared it.
std::vector<Reminders> MergeReminders(const std::vector<Reminders>& base,
                                      const std::vector<Reminders>& mine,
                                      const std::vector<Reminders>& disk);

} // namespace corvane
