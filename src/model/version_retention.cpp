/*
 * Decides which kept versions of an account to remove. The versions that read as accounts are
 * ordered newest first. A guard first holds all removal when the newest holds less than half of
 * the largest of the last 30 days. Otherwise the newest recent versions are kept, then the newest
 * of each day, month and year. Versions that do not read as accounts go once they are older than a
 * day, and pinned ones are never removed.
 */
#include "model/version_retention.h"

#include "model/dates.h"

#include <algorithm>
#include <set>

namespace corvane {

namespace {

bool Recent(const VersionAge& v, std::int64_t now) {
    // A version from the future (a clock set back) counts as recent: it is not the pruning's
    // to judge.
    return now - v.when < kEveryVersionSeconds;
}

} // namespace

PruningPlan PlanPruning(const std::vector<VersionAge>& versions, std::int64_t now, int todayYear,
                        int todayMonth, int todayDay) {
    PruningPlan plan;
    std::vector<const VersionAge*> accounts;
    for (const VersionAge& v : versions)
        if (v.readsAsAccount)
            accounts.push_back(&v);
    std::stable_sort(accounts.begin(), accounts.end(),
                     [](const VersionAge* a, const VersionAge* b) { return a->when > b->when; });

    const std::int64_t today = DayNumber(todayYear, todayMonth, todayDay);
    const int thisMonth = todayYear * 12 + (todayMonth - 1);

    // A wiped or emptied account must not push the good versions out.
    if (!accounts.empty()) {
        std::vector<const VersionAge*> window;
        for (const VersionAge* v : accounts)
            if (today - DayNumber(v->year, v->month, v->day) < kDailyDays)
                window.push_back(v);
        // Entries are compared only when every version in the window has a known count; one
        // unknown count switches the whole comparison to bytes. Example: the largest holds 1000
        // entries and the newest 400; 400 * 2 = 800 < 1000, so pruning is held.
        const bool byEntries = std::all_of(window.begin(), window.end(),
                                           [](const VersionAge* v) { return v->entries >= 0; });
        auto measure = [&](const VersionAge* v) { return byEntries ? v->entries : v->bytes; };
        std::int64_t largest = 0;
        for (const VersionAge* v : window)
            largest = std::max(largest, measure(v));
        const std::int64_t newest = measure(accounts.front());
        // With no version in the last 30 days there is nothing to compare against, and pruning
        // goes on.
        if (!window.empty() && newest * 2 < largest) {
            plan.held = true;
            plan.heldByBytes = !byEntries;
            plan.newest = newest;
            plan.largest = largest;
            return plan;
        }
    }

    std::set<std::string> keep;
    std::size_t recentKept = 0;
    std::set<std::int64_t> days;
    std::set<int> months, years;
    for (const VersionAge* v : accounts) { // newest first: the first of a bucket is its newest
        if (Recent(*v, now) && recentKept < kEveryVersionLimit) {
            ++recentKept;
            keep.insert(v->id);
        }
        const std::int64_t day = DayNumber(v->year, v->month, v->day);
        const int month = v->year * 12 + (v->month - 1);
        if (today - day < kDailyDays && days.insert(day).second)
            keep.insert(v->id);
        if (thisMonth - month < kMonthlyMonths && months.insert(month).second)
            keep.insert(v->id);
        // Years have no limit: the newest version of every year stays.
        if (years.insert(v->year).second)
            keep.insert(v->id);
    }
    for (const VersionAge& v : versions) {
        if (v.pinned || keep.count(v.id))
            continue;
        if (!v.readsAsAccount && Recent(v, now))
            continue;
        plan.remove.push_back(v.id);
    }
    return plan;
}

} // namespace corvane
