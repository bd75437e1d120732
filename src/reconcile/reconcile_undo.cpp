#include "reconcile/reconcile_undo.h"

#include <string>
#include <unordered_map>

namespace corvane {

namespace {

// An entry's content, apart from whether it is selected in the register: two entries with the
// same key cannot be told apart, so either may take back the other's flag.
std::string ContentKey(const Entry& e) {
    std::string key;
    key.reserve(96);
    key += std::to_string(e.type);
    key += '\x1f';
    key += std::to_string(e.cleared);
    for (std::string_view part : {e.checkNumber.view(), e.month.view(), e.day.view(), e.year.view(),
                                  e.comment.view(), e.amount.view()}) {
        key += '\x1f';
        key += part;
    }
    return key;
}

} // namespace

bool ApplyReconcile(const ReconcileForm& form, DLL<Entry>& entries, AccountSideFile& side,
                    ReconcileUndo& undo) {
    const ReconcileOutcome outcome = form.outcome();
    if (outcome == ReconcileOutcome::Cancelled)
        return false;
    const std::vector<TickChange> ticks = form.changes();
    const bool marks = outcome == ReconcileOutcome::Finished;
    if (ticks.empty() && !marks)
        return false;

    ReconcileUndo record;
    record.active = true;
    record.lastReconcile = side.lastReconcile;
    record.outstanding = side.outstanding;
    record.ticks.reserve(ticks.size());
    // One walk: the changes come in list order. Without any, the list is not touched at all.
    std::size_t next = 0;
    std::int32_t position = 0;
    if (!ticks.empty())
        entries.forEachMutable([&](Entry& e) {
            ++position;
            if (next >= ticks.size() || ticks[next].position != position)
                return;
            const TickChange& tick = ticks[next++];
            Entry before = e;
            before.selected = tick.before.selected;
            // The window is modal, so the list is as the form found it; should it not be, the entry
            // is left alone rather than another one changed.
            if (!(before == tick.before))
                return;
            before = e;
            e.cleared = tick.cleared;
            record.ticks.push_back({position, e, before});
        });
    if (marks) {
        side.lastReconcile = form.statement();
        side.outstanding = OutstandingAt(entries, form.statement().date);
    }
    undo = std::move(record);
    return true;
}

void UndoReconcile(ReconcileUndo& undo, DLL<Entry>& entries, AccountSideFile& side) {
    if (!undo.active)
        return;
    const std::vector<ReconcileUndo::Tick>& ticks = undo.ticks;
    std::vector<char> done(ticks.size(), 0);
    std::vector<char> taken(static_cast<std::size_t>(entries.count()) + 1, 0);
    auto restore = [](Entry& e, const ReconcileUndo::Tick& tick) {
        e.cleared = tick.before.cleared;
    };
    auto same = [](const Entry& a, const Entry& b) {
        Entry x = a;
        x.selected = b.selected;
        return x == b;
    };
    // Where the reconcile left them: exact even among identical entries.
    std::size_t next = 0, left = ticks.size();
    std::int32_t position = 0;
    entries.forEachMutable([&](Entry& e) {
        ++position;
        while (next < ticks.size() && ticks[next].position < position)
            ++next;
        if (next < ticks.size() && ticks[next].position == position && same(e, ticks[next].now)) {
            restore(e, ticks[next]);
            done[next] = 1;
            taken[static_cast<std::size_t>(position)] = 1;
            --left;
        }
    });
    // Moved since: each takes back the first other entry that still reads as it was left.
    if (left > 0) {
        std::unordered_map<std::string, std::vector<std::size_t>> waiting;
        for (std::size_t i = ticks.size(); i-- > 0;)
            if (!done[i])
                waiting[ContentKey(ticks[i].now)].push_back(i);
        position = 0;
        entries.forEachMutable([&](Entry& e) {
            if (taken[static_cast<std::size_t>(++position)])
                return;
            auto it = waiting.find(ContentKey(e));
            if (it == waiting.end() || it->second.empty())
                return;
            restore(e, ticks[it->second.back()]);
            it->second.pop_back();
        });
    }
    side.lastReconcile = undo.lastReconcile;
    side.outstanding = std::move(undo.outstanding);
    undo = ReconcileUndo{};
}

} // namespace corvane
