#include "reminders/reminder_merge.h"

#include "model/money.h"

#include <optional>
#include <tuple>

namespace corvane {

namespace {

// The fields that stay when a reminder is cleared.
bool SameReminder(const Reminders& a, const Reminders& b) {
    return a.remindDay == b.remindDay && a.dueDay == b.dueDay && a.amount == b.amount &&
           a.description == b.description;
}

// Where a reminder stands: its next reminder month. Clearing moves it on by a month.
std::tuple<int, int> Stand(const Reminders& r) {
    return {ParseInt(r.remindYear.view()), ParseInt(r.remindMonth.view())};
}

// The first record of list not taken that is r itself (exact), or else the same reminder
// standing anywhere, or (laterOnly) where r stands or later.
std::optional<std::size_t> Find(const std::vector<Reminders>& list, const std::vector<bool>& taken,
                                const Reminders& r, bool exact, bool laterOnly) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (taken[i])
            continue;
        if (exact ? list[i] == r
                  : SameReminder(list[i], r) && (!laterOnly || Stand(list[i]) >= Stand(r)))
            return i;
    }
    return std::nullopt;
}

} // namespace

std::vector<Reminders> StoredReminders(ReminderStore& store) {
    std::vector<Reminders> out;
    for (std::int32_t p = 1; p <= store.reminderList.count(); ++p)
        out.push_back(store.reminderList.Get(p));
    for (std::int32_t p = 1; p <= store.dueList.count(); ++p)
        out.push_back(store.dueList.Get(p));
    return out;
}

std::vector<Reminders> MergeReminders(const std::vector<Reminders>& base,
                                      const std::vector<Reminders>& mine,
                                      const std::vector<Reminders>& disk) {
    // Pair what this copy holds with what it read: unchanged, moved on, or new; the rest of
    // what it read it deleted.
    std::vector<bool> baseTaken(base.size(), false);
    std::vector<std::optional<std::size_t>> from(mine.size());
    for (std::size_t m = 0; m < mine.size(); ++m)
        if ((from[m] = Find(base, baseTaken, mine[m], true, false)))
            baseTaken[*from[m]] = true;
    std::vector<bool> moved(mine.size(), false);
    for (std::size_t m = 0; m < mine.size(); ++m) {
        if (from[m])
            continue;
        for (std::size_t b = 0; b < base.size(); ++b) {
            if (!baseTaken[b] && SameReminder(base[b], mine[m]) &&
                Stand(base[b]) < Stand(mine[m])) {
                from[m] = b;
                baseTaken[b] = true;
                moved[m] = true;
                break;
            }
        }
    }

    std::vector<Reminders> result = disk;
    std::vector<bool> gone(result.size(), false);
    std::vector<bool> done(result.size(), false); // already carries this copy's change
    // Deleted here: out of the file, also when another copy moved it on meanwhile.
    for (std::size_t b = 0; b < base.size(); ++b) {
        if (baseTaken[b])
            continue;
        std::optional<std::size_t> at = Find(result, gone, base[b], true, false);
        if (!at)
            at = Find(result, gone, base[b], false, true);
        if (at)
            gone[*at] = true;
    }
    // Moved on here: moved on there, to the later of the two when another copy moved it too.
    // Deleted there: it stays deleted.
    for (std::size_t m = 0; m < mine.size(); ++m) {
        if (!moved[m])
            continue;
        std::vector<bool> unavailable(result.size());
        for (std::size_t i = 0; i < result.size(); ++i)
            unavailable[i] = gone[i] || done[i];
        const Reminders& before = base[*from[m]];
        std::optional<std::size_t> at = Find(result, unavailable, before, true, false);
        if (!at)
            at = Find(result, unavailable, before, false, true);
        if (!at)
            continue;
        if (Stand(mine[m]) > Stand(result[*at]))
            result[*at] = mine[m];
        done[*at] = true;
    }
    // Added here: first, as Add puts a new reminder first, unless another copy already wrote
    // the very same one (added there too, by the same hand).
    auto count = [](const std::vector<Reminders>& list, const Reminders& r,
                    const std::vector<bool>* skip = nullptr) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < list.size(); ++i)
            n += list[i] == r && !(skip && (*skip)[i]) ? 1 : 0;
        return n;
    };
    std::vector<Reminders> added;
    std::vector<Reminders> foundThere;
    for (std::size_t m = 0; m < mine.size(); ++m) {
        if (from[m])
            continue;
        // More of it in the file than this copy read: another copy added it.
        const std::size_t extra = count(result, mine[m], &gone);
        if (extra > count(base, mine[m]) + count(foundThere, mine[m]))
            foundThere.push_back(mine[m]);
        else
            added.push_back(mine[m]);
    }
    std::vector<Reminders> out = added;
    for (std::size_t i = 0; i < result.size(); ++i)
        if (!gone[i])
            out.push_back(result[i]);
    return out;
}

} // namespace corvane
