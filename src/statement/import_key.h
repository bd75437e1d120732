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

// The keys of every line of a statement account, in its order; empty for a line with an error
// (it is never imported).
std::vector<std::string> ImportKeys(const StatementAccount& account);

// Whether text is a key as ImportKeyDigest makes them.
bool IsImportKey(std::string_view text);

} // namespace corvane
