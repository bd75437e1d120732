#pragma once

// What every statement reader promises, whatever the bytes: a refused file has no lines; a
// line has a real date and an amount in range, or an error and neither; texts are 8-bit
// without control characters and bounded.
#include "fuzz_check.h"
#include "model/money.h"
#include "statement/statement_dates.h"
#include "statement/statement_reader.h"
#include "statement/statement_text.h"

namespace corvane::fuzz {

inline bool CleanText(const std::string& text) {
    if (text.size() > kStatementTextLimit)
        return false;
    if (!text.empty() && (text.front() == ' ' || text.back() == ' '))
        return false;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F)
            return false;
    }
    return text.find("  ") == std::string::npos;
}

inline void CheckStatementResult(const StatementReadResult& r) {
    if (!r.error.empty() || r.needsDateOrder || r.needsDecimalMark || r.needsMapping)
        FUZZ_CHECK(r.statement.accounts.empty());
    if (r.needsDecimalMark)
        FUZZ_CHECK(DecimalMarkQuestion(r.decimalExample).size() < 600);
    if (!r.error.empty())
        FUZZ_CHECK(r.error.size() < 400);
    // The largest amount a line may hold: 13 digits before the point.
    const Cents limit = Cents{100'000'000'000'000'00};
    for (const StatementAccount& account : r.statement.accounts) {
        FUZZ_CHECK(CleanText(account.id));
        FUZZ_CHECK(account.description.size() < 400);
        FUZZ_CHECK(account.ledgerBalance > -limit && account.ledgerBalance < limit);
        for (const StatementLine& line : account.lines) {
            FUZZ_CHECK(line.sourceLine >= 1);
            if (line.error.empty()) {
                FUZZ_CHECK(IsRealDate(line.date.year, line.date.month, line.date.day));
                FUZZ_CHECK(line.amount > -limit && line.amount < limit);
            } else {
                FUZZ_CHECK(line.amount == 0);
            }
            FUZZ_CHECK(CleanText(line.fitId));
            FUZZ_CHECK(CleanText(line.kind));
            FUZZ_CHECK(CleanText(line.checkNumber));
            FUZZ_CHECK(CleanText(line.payee));
            FUZZ_CHECK(CleanText(line.memo));
        }
    }
}

} // namespace corvane::fuzz
