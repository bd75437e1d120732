#pragma once

#include "platform/date.h"

#include "model/dll.h"
#include "model/entry.h"
#include "model/money.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

// What a search found: for each hit the entry's position (0 for a missing check number, which
// names no entry). A large account can give hundreds of thousands of hits, so the result keeps
// only where each hit's entry lies and makes a line's text when it is asked for (a list box asks
// only for the lines it shows). The entries must stay where they are while the result is read;
// keep() holds an entry's lines as they are before a change to it.
class AuditResult {
public:
    // How the lines of one search read.
    enum class Lines : std::uint8_t {
        Check,            // "Check: 101<tab>Amount: 12.34<tab>Description: Rent"
        WithdrawalAmount, // "ATM Withdrawal<tab>Amount: 12.34<tab>Comments: Rent"
        WithdrawalDate,   // "Check: n/a<tab>Amount: 12.34<tab>Transaction: ATM Withdrawal"
        Comment,          // the label, amount, date and comment
        MissingNumber,    // "No Record for Check Number 103"
    };

    std::size_t size() const { return m_positions.size(); }
    bool empty() const { return m_positions.empty(); }
    std::int32_t position(std::size_t hit) const { return m_positions[hit]; }
    std::string line(std::size_t hit) const;
    // True when the search stopped at its line limit with more to list.
    bool cut() const { return m_cut; }

    // Building: start() empties the result and sets how its lines read; then each hit is
    // added in list order.
    void start(Lines lines);
    void add(std::int32_t position, const Entry& entry);
    void addMissing(std::int64_t number);
    void markCut() { m_cut = true; }
    void clear() { start(Lines::Check); }

    // Holds the lines of the entry at this hit as they read now, so that changing the entry
    // afterwards leaves them as they are (a list box keeps the texts it was given).
    void keep(std::size_t hit);

private:
    Lines m_lines = Lines::Check;
    std::vector<std::int32_t> m_positions;
    std::vector<const Entry*> m_entries;
    std::vector<std::int64_t> m_missing;
    std::vector<std::pair<const Entry*, Entry>> m_kept;
    bool m_cut = false;
};

// Duplicate Checks lists k * (k - 1) lines for k checks of one number and Missing Checks one
// line per missing number, so either could list far more lines than the account has entries
// (20,000 checks without digits would give 400 million). They stop at this many lines.
inline constexpr std::size_t kAuditLineLimit = 100'000;

// The numeric value of a check number: its leading decimal digits, 0 when it has none.
std::int64_t CheckNumberValue(std::string_view checkNumber);

// Each search walks the list from the first position to the last and appends its hits in that
// order. Ranges include both ends.
void UnclearedChecks(DLL<Entry>& entries, AuditResult& result);
void ChecksBetween(DLL<Entry>& entries, Cents from, Cents to, AuditResult& result);
void WithdrawalsBetween(DLL<Entry>& entries, Cents from, Cents to, AuditResult& result);
void ChecksDatedBetween(DLL<Entry>& entries, Date start, Date end, AuditResult& result);
void WithdrawalsDatedBetween(DLL<Entry>& entries, Date start, Date end, AuditResult& result);
// For each check, every other check of the same number, grouped by the first one's position.
void DuplicateChecks(DLL<Entry>& entries, AuditResult& result, std::size_t limit = kAuditLineLimit);
// Reorders the list itself ascending by check number value, in the exact order of the
// exchange loop over positions (entries of other types take part with their number's value),
// then lists each number missing between two neighbouring checks.
void MissingChecks(DLL<Entry>& entries, AuditResult& result, std::size_t limit = kAuditLineLimit);
// The reordering of MissingChecks on its own.
void OrderByCheckNumber(DLL<Entry>& entries);
// Entries whose comment equals the target without regard to case (the whole text).
void FindByComment(DLL<Entry>& entries, std::string_view target, AuditResult& result);

} // namespace corvane
