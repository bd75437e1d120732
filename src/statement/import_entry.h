#pragma once

#include "model/entry.h"
#include "statement/statement.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// Why a statement line cannot be imported: the reader's own reason, or a date or an amount
// the register cannot hold. Empty when it can be.
std::string LineProblem(const StatementLine& line);

// The register's type for a statement line. The sign decides debit or credit; the statement's
// transaction type only chooses among the debits or among the credits, so a type that
// contradicts the sign never turns an amount around.
std::int32_t ImportType(const StatementLine& line, StatementFormat format);

// A statement's check number as the register keeps it: 1 to 9 digits without leading zeros,
// else "none" (as the entry dialog stores a missing number).
std::string ImportCheckNumber(std::string_view statementNumber);

// The entry an imported line adds: cleared as the line is (a bank's lines all are), typed as above,
// the payee (else the memo, else "none") as its comment cut to the field, the date and amount as
// the entry dialog stores them. The line must have no LineProblem.
Entry EntryForLine(const StatementLine& line, StatementFormat format);

} // namespace corvane
