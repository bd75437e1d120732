#pragma once

#include "statement/statement.h"

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// How an imported statement line is remembered, so that the same line is never imported twice.
// A line with a FITID is the FITID with its amount (some banks give a purchase and its fee one
// FITID), and a second line of one file with both the same is kept apart by its occurrence. A
// line without one is its date, amount, payee, memo and check number, with its occurrence among
// the identical lines of the same file, so three identical coffees on one day stay three. Both
// are scoped to the statement's account id.
std::string ImportKeyText(std::string_view accountId, const StatementLine& line, int occurrence);

// The key as kept beside the account: a digest of the text, 32 hex digits.
std::string ImportKeyDigest(std::string_view keyText);

// How each line of a statement account is known, in its order.
//
// Within one file, lines with one FITID that are alike in date, amount and payee are one bank
// line given twice (two overlapping statements in one file): the later ones are duplicates.
// Lines that share a FITID but differ in any of those are different lines, and that FITID
// names neither: they are keyed as lines without one.
struct LineKey {
    std::string key;       // as this version remembers the line; empty for an error
    std::string legacyKey; // as earlier versions remembered it, when that differs; else empty
    bool bankId = false;   // the key is the line's FITID (trusted as the line's identity)
    int duplicateOf = -1;  // the index of the earlier line this one repeats, else -1
};
std::vector<LineKey> ImportLineKeys(const StatementAccount& account);

// The keys of every line of a statement account, in its order; empty for a line with an error
// (it is never imported).
std::vector<std::string> ImportKeys(const StatementAccount& account);

// The key of a line whose FITID and amount were remembered from a line of another date (a bank
// that numbers its lines per statement): that bank id with this date.
std::string RedatedKey(std::string_view key, const Date& date);

// Whether text is a key as ImportKeyDigest makes them.
bool IsImportKey(std::string_view text);

} // namespace corvane
