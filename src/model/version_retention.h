#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

// One kept version as the pruning sees it.
struct VersionAge {
    std::string id;
    std::int64_t when = 0;            // seconds since the epoch
    int year = 0, month = 0, day = 0; // the local calendar day of when
    bool readsAsAccount = true;
    std::int64_t entries = -1; // -1 when not known without reading it (a protected account)
    std::int64_t bytes = 0;
    bool pinned = false;
};

struct PruningPlan {
    std::vector<std::string> remove;
    // Nothing is removed: the newest version holds less than half of what the largest of the
    // last 30 days held (entries, or bytes where entries are not known).
    bool held = false;
    bool heldByBytes = false;
    std::int64_t newest = 0;
    std::int64_t largest = 0;
};

inline constexpr std::int64_t kEveryVersionSeconds = 24 * 3600;
inline constexpr std::size_t kEveryVersionLimit = 50;
inline constexpr int kDailyDays = 30;
inline constexpr int kMonthlyMonths = 24;

// Which versions go: every version of the last 24 hours is kept (the newest 50 of them), then
// the newest of each day of the last 30 days, of each month of the last 24 months and of each
// year. Only versions that read as accounts take a place; one that does not goes once it is
// older than 24 hours. Pinned versions always stay and take no place.
PruningPlan PlanPruning(const std::vector<VersionAge>& versions, std::int64_t now, int todayYear,
                        int todayMonth, int todayDay);

} // namespace corvane
