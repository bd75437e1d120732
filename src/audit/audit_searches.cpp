/*
 * Runs the account audit searches over a DLL of entries and stores what they find in an
 * AuditResult. Each plain search goes through Walk, which numbers entries from 1 in list order and
 * adds a hit for each entry its predicate accepts. DuplicateChecks and MissingChecks build their
 * hits themselves and stop at a line limit. A result keeps positions and entry pointers rather
 * than text, and line() formats a hit only when asked, reading a copy held by keep() when there is
 * one. MissingChecks relinks the list itself, so the caller's order changes.
 */
#include "audit/audit_searches.h"

#include "model/exchange_order.h"
#include "platform/ansi_text.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace corvane {

std::int64_t CheckNumberValue(std::string_view checkNumber) {
    // A value below limit can take one more digit without passing the int64 maximum, since (max /
    // 10 - 9) * 10 + 9 is at most max; once the value is the maximum it stays there, because the
    // maximum is not below limit.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 10 - 9;
    std::int64_t value = 0;
    for (char c : checkNumber) {
        // Only leading digits count: "101A" gives 101, while "A101" and "" give 0.
        if (c < '0' || c > '9')
            break;
        value = value < limit ? value * 10 + (c - '0') : std::numeric_limits<std::int64_t>::max();
    }
    return value;
}

namespace {

Date DateOf(const Entry& e) {
    // The year, month and day texts are parsed one by one, and the date ranges compare the
    // resulting Date values.
    return {ParseInt(e.year), ParseInt(e.month), ParseInt(e.day)};
}

// "Check: 101<tab>Amount: 12.34<tab>Description: Rent"
void CheckLine(std::string& out, const Entry& e) {
    out += "Check: ";
    out += e.checkNumber.view();
    out += "\tAmount: ";
    out += FormatMoney(e.amount.view());
    out += "\tDescription: ";
    out += e.comment.view();
}

// The label of a withdrawal or any entry in the amount and comment searches; empty for an
// entry of no known type.
void ShortLabel(std::string& out, const Entry& e) {
    // The label comes from the names table of the entry's type; a check's label is followed by its
    // number.
    out += NamesOf(e.type).auditLabel;
    if (e.type == Check)
        out += e.checkNumber.view();
}

std::string_view TransactionName(std::int32_t type) {
    return NamesOf(type).auditName;
}

void WithdrawalAmountLine(std::string& out, const Entry& e) {
    ShortLabel(out, e);
    out += "\tAmount: ";
    out += FormatMoney(e.amount.view());
    out += "\tComments: ";
    out += e.comment.view();
}

void WithdrawalDateLine(std::string& out, const Entry& e) {
    out += "Check: ";
    out += e.type == Check ? e.checkNumber.view() : std::string_view("n/a");
    out += "\tAmount: ";
    out += FormatMoney(e.amount.view());
    out += "\tTransaction: ";
    out += TransactionName(e.type);
}

void CommentLine(std::string& out, const Entry& e) {
    ShortLabel(out, e);
    if (e.type == Deposit || e.type == Interest)
        out += '\t';
    out += "\tAmount: ";
    out += FormatMoney(e.amount.view());
    out += '\t';
    out += e.month.view();
    out += '/';
    out += e.day.view();
    out += '/';
    out += e.year.view();
    out += "\t\tComments: ";
    out += e.comment.view();
}

// The walk every plain search makes: one hit per entry that `selects` takes, read where it
// lies in the list.
template <typename Selects>
void Walk(DLL<Entry>& entries, AuditResult& result, AuditResult::Lines lines, Selects selects) {
    // start() empties the result first, so each search replaces the hits of the one before.
    result.start(lines);
    // p is the 1-based place of each entry as the list lies during the walk, and it is stored as
    // the hit's position.
    std::int32_t p = 0;
    entries.forEach([&](const Entry& e) {
        ++p;
        if (selects(e))
            result.add(p, e);
    });
}

bool IsCheck(std::int32_t type) {
    return type == Check;
}

// Entries of the given types whose amount, or date, lies in a range that includes its ends.
template <typename Types> auto AmountWithin(Types types, Cents from, Cents to) {
    return [types, from, to](const Entry& e) {
        if (!types(e.type))
            return false;
        // The amount text is turned into cents before the comparison, which includes both ends.
        const Cents amount = AmountCents(e.amount);
        return from <= amount && amount <= to;
    };
}
template <typename Types> auto DateWithin(Types types, Date start, Date end) {
    return [types, start, end](const Entry& e) {
        if (!types(e.type))
            return false;
        const Date date = DateOf(e);
        // Both ends count, so an entry dated exactly on start or on end is a hit.
        return start <= date && date <= end;
    };
}

} // namespace

void AuditResult::start(Lines lines) {
    // m_kept is cleared as well, so copies held for an earlier search never stand in for entries
    // of the next one.
    m_lines = lines;
    m_positions.clear();
    m_entries.clear();
    m_missing.clear();
    m_kept.clear();
    m_cut = false;
}

void AuditResult::add(std::int32_t position, const Entry& entry) {
    m_positions.push_back(position);
    m_entries.push_back(&entry);
}

// Position 0 marks a hit that names no entry; the number goes to m_missing, which line() indexes
// by hit because a missing-number result holds nothing else.
void AuditResult::addMissing(std::int64_t number) {
    m_positions.push_back(0);
    m_missing.push_back(number);
}

void AuditResult::keep(std::size_t hit) {
    // Missing-number hits have no entry to copy, and a hit past the end is ignored.
    if (m_lines == Lines::MissingNumber || hit >= m_entries.size())
        return;
    const Entry* entry = m_entries[hit];
    // An entry is copied only once, so the state it had at the first keep() call is the one its
    // lines show.
    for (const auto& kept : m_kept)
        if (kept.first == entry)
            return;
    m_kept.emplace_back(entry, *entry);
}

std::string AuditResult::line(std::size_t hit) const {
    std::string out;
    if (m_lines == Lines::MissingNumber) {
        out = "No Record for Check Number ";
        out += std::to_string(m_missing[hit]);
        return out;
    }
    // When the pointer matches a kept copy, the line is built from that copy instead of the entry
    // as it is now.
    const Entry* entry = m_entries[hit];
    for (const auto& kept : m_kept)
        if (kept.first == entry)
            entry = &kept.second;
    switch (m_lines) {
    case Lines::Check:
        CheckLine(out, *entry);
        break;
    case Lines::WithdrawalAmount:
        WithdrawalAmountLine(out, *entry);
        break;
    case Lines::WithdrawalDate:
        WithdrawalDateLine(out, *entry);
        break;
    case Lines::Comment:
        CommentLine(out, *entry);
        break;
    case Lines::MissingNumber:
        break;
    }
    return out;
}

void UnclearedChecks(DLL<Entry>& entries, AuditResult& result) {
    Walk(entries, result, AuditResult::Lines::Check,
         [](const Entry& e) { return e.type == Check && e.cleared == 0; });
}

void ChecksBetween(DLL<Entry>& entries, Cents from, Cents to, AuditResult& result) {
    Walk(entries, result, AuditResult::Lines::Check, AmountWithin(IsCheck, from, to));
}

void WithdrawalsBetween(DLL<Entry>& entries, Cents from, Cents to, AuditResult& result) {
    Walk(entries, result, AuditResult::Lines::WithdrawalAmount,
         AmountWithin(IsDebitType, from, to));
}

void ChecksDatedBetween(DLL<Entry>& entries, Date start, Date end, AuditResult& result) {
    Walk(entries, result, AuditResult::Lines::Check, DateWithin(IsCheck, start, end));
}

void WithdrawalsDatedBetween(DLL<Entry>& entries, Date start, Date end, AuditResult& result) {
    Walk(entries, result, AuditResult::Lines::WithdrawalDate, DateWithin(IsDebitType, start, end));
}

void FindByComment(DLL<Entry>& entries, std::string_view target, AuditResult& result) {
    Walk(entries, result, AuditResult::Lines::Comment,
         [target](const Entry& e) { return CompareWithoutCase(e.comment.view(), target) == 0; });
}

void DuplicateChecks(DLL<Entry>& entries, AuditResult& result, std::size_t limit) {
    // The checks in list order, then the same grouped by number (list order within a group).
    // Each check lists the other members of its group.
    struct Found {
        std::int32_t position;
        const Entry* entry;
    };
    result.start(AuditResult::Lines::Check);
    std::vector<Found> checks;
    std::vector<std::pair<std::int64_t, std::uint32_t>> byNumber;
    std::int32_t p = 0;
    entries.forEach([&](const Entry& e) {
        ++p;
        if (e.type != Check)
            return;
        // Each pair holds a check's number value and its index in checks; sorting the pairs orders
        // them by value and then by index, which keeps list order inside a group.
        byNumber.emplace_back(CheckNumberValue(e.checkNumber),
                              static_cast<std::uint32_t>(checks.size()));
        checks.push_back({p, &e});
    });
    std::sort(byNumber.begin(), byNumber.end());
    // For each check sharing its number: where its group starts and ends in byNumber.
    constexpr std::uint32_t alone = std::numeric_limits<std::uint32_t>::max();
    // alone marks a check whose number no other check shares; such a check lists nothing.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> group(checks.size(), {alone, alone});
    for (std::size_t begin = 0; begin < byNumber.size();) {
        std::size_t end = begin + 1;
        // Equal values lie next to each other after the sort, so [begin, end) spans exactly one
        // group.
        while (end < byNumber.size() && byNumber[end].first == byNumber[begin].first)
            ++end;
        if (end - begin > 1)
            for (std::size_t k = begin; k < end; ++k)
                group[byNumber[k].second] = {static_cast<std::uint32_t>(begin),
                                             static_cast<std::uint32_t>(end)};
        begin = end;
    }
    for (std::uint32_t i = 0; i < checks.size(); ++i) {
        if (group[i].first == alone)
            continue;
        for (std::uint32_t k = group[i].first; k < group[i].second; ++k) {
            const std::uint32_t j = byNumber[k].second;
            if (j == i)
                continue;
            // The limit is tested before each add, so markCut is set only when at least one more
            // line was due.
            if (result.size() >= limit) {
                result.markCut();
                return;
            }
            result.add(checks[j].position, *checks[j].entry);
        }
    }
}

namespace {

// Each entry's check number value and whether it is a check, in list order.
struct NumberedList {
    std::vector<std::int64_t> values;
    std::vector<bool> checks;
};

// Relinks the list in the exchange order of the check number values and returns the values
// and kinds in list order from before the move, with the order itself.
std::vector<std::size_t> OrderByCheckNumber(DLL<Entry>& entries, NumberedList& numbered) {
    const auto n = static_cast<std::size_t>(entries.count());
    // Values and kinds are gathered in list order before the move, so they stay indexed by each
    // entry's old place.
    numbered.values.reserve(n);
    numbered.checks.reserve(n);
    entries.forEach([&](const Entry& e) {
        numbered.values.push_back(CheckNumberValue(e.checkNumber));
        numbered.checks.push_back(e.type == Check);
    });
    std::vector<std::size_t> order = ExchangeOrderPermutation(numbered.values, false);
    // The entries themselves are relinked; no copy of the list is made here.
    entries.Reorder(order);
    return order;
}

} // namespace

void OrderByCheckNumber(DLL<Entry>& entries) {
    NumberedList numbered;
    // The values and the order are built and then dropped; only the relinked list remains.
    OrderByCheckNumber(entries, numbered);
}

void MissingChecks(DLL<Entry>& entries, AuditResult& result, std::size_t limit) {
    result.start(AuditResult::Lines::MissingNumber);
    NumberedList numbered;
    // order[k] is used as the old list index of the entry now at place k, so numbered, filled in
    // the old order, gives that entry's value and kind.
    const std::vector<std::size_t> order = OrderByCheckNumber(entries, numbered);
    // Neighbours in the new order, read from the small arrays rather than the entries.
    for (std::size_t k = 1; k < order.size(); ++k) {
        const std::size_t previous = order[k - 1];
        const std::size_t next = order[k];
        // A gap is measured only between two neighbouring checks; an entry of another type lying
        // between them, placed by its own number value, hides the gap.
        if (!numbered.checks[previous] || !numbered.checks[next])
            continue;
        const std::int64_t a = numbered.values[previous];
        const std::int64_t b = numbered.values[next];
        // Neighbours 101 and 104 list 102 and 103; when b is not above a, missing starts at b and
        // nothing is listed.
        for (std::int64_t missing = a < b ? a + 1 : b; missing < b; ++missing) {
            if (result.size() >= limit) {
                result.markCut();
                return;
            }
            result.addMissing(missing);
        }
    }
}

} // namespace corvane
