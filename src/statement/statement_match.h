#pragma once

#include "model/dll.h"
#include "model/entry.h"
#include "statement/account_side_file.h"
#include "statement/statement.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace corvane {

// A register entry that may be a statement line.
struct MatchCandidate {
    std::int32_t position = 0; // 1-based place in the entries that were matched against
    int score = 0;
    int days = 0; // the line's date minus the entry's date
    bool sameCheckNumber = false;
    bool similarComment = false;
    bool evidence = false; // more than the amount says it is this line
    std::string reason;    // "same amount, 2 days later, same check number"
};

enum class MatchOutcome {
    Add,             // no entry of the register can be this line
    Match,           // one entry clearly is
    Review,          // some may be; the user decides
    AlreadyImported, // this line was imported before
    Zero,            // an amount of 0.00: nothing to match, skipped unless the user adds it
    Error,           // the line could not be read or held (LineProblem)
    Duplicate,       // the same bank line as an earlier one of the file: skipped
};

struct LineMatch {
    MatchOutcome outcome = MatchOutcome::Add;
    std::string key; // the line's import key; empty for an error
    // Every entry that could be the line, best first; some may be claimed by other lines.
    std::vector<MatchCandidate> candidates;
    int chosen = -1; // the candidate of a Match
    // Why a line is not what its key alone would make it: "Imported before, not in the
    // register", "same bank id as a line of 1/2/26", "the same bank line as the one above".
    std::string note;
};

// The rules, in one place: who may be a candidate, and what counts.
inline constexpr int kMatchDays = 4;          // either side of the line's date
inline constexpr int kCheckDaysBefore = 3;    // a check with the same number: the line up to
inline constexpr int kCheckDaysAfter = 42;    // 3 days before to 42 days after the entry
inline constexpr int kClearlyBestMargin = 15; // points ahead of every other candidate

// Lines imported before whose dates are further apart than this are different bank lines, even
// with one bank id and amount.
inline constexpr int kSameLineDays = kMatchDays;

// Matches each line of a statement account against the register's entries.
//
// A line whose key the side file holds is Already imported, as long as its entry is still in
// the register; else it is a Review row "Imported before, not in the register". A line with the
// FITID and amount of one imported on a date more than kSameLineDays away is a Review row
// naming that date. The entries that earlier imports added or matched belong to their lines:
// no other line is matched to them.
//
// The others get as candidates the entries with the same amount in cents and direction within
// the date window (two different check numbers never match); an entry with a check number is a
// candidate of a line without one within the check window, and never matched to it
// automatically. A line is matched when exactly one candidate is clearly best and more than the
// amount says so (the same date, the same check number or a similar comment), and every entry
// is the match of one line at most, the best pairs claiming first. A line with a candidate that
// another line could not take is a Review row.
std::vector<LineMatch> MatchStatement(const StatementAccount& account, const AccountSideFile& side,
                                      const DLL<Entry>& entries);
// The same with a list of keys alone (as lists of earlier versions hold).
std::vector<LineMatch> MatchStatement(const StatementAccount& account,
                                      const std::set<std::string>& imported,
                                      const DLL<Entry>& entries);

// A date as the preview shows it: "1/2/26".
std::string ShortLineDate(const Date& date);

// How alike an entry's comment is to a statement's payee and memo: the share of the shorter
// side's words found in the other, ignoring case, numbers and one-letter words (0 to 1).
double CommentSimilarity(std::string_view comment, std::string_view statementText);

} // namespace corvane
