#pragma once

#include "platform/date.h"

#include "model/money.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

// One transaction line of a bank statement, as read: nothing here is a guess. A line that
// could not be read exactly carries the reason in error and is never imported.
struct StatementLine {
    int sourceLine = 0;      // 1-based line of the file where the record starts, for messages
    std::string error;       // empty when the line was read exactly
    Date date;               // OFX DTPOSTED, QIF D, CSV date column
    Cents amount = 0;        // signed: negative takes money out of the account
    std::string fitId;       // OFX FITID; empty elsewhere
    std::string kind;        // OFX TRNTYPE in capitals ("CHECK", "POS", ...); empty elsewhere
    std::string checkNumber; // as the statement has it (OFX CHECKNUM, QIF N, CSV column)
    std::string payee;       // 8-bit text: OFX NAME, QIF P, CSV payee column
    std::string memo;        // 8-bit text: OFX MEMO, QIF M, CSV memo column
    // A bank's lines have all cleared it. A QIF that marks some lines cleared (C* or CX) is
    // another program's register, and its other lines have not.
    bool cleared = true;
};

enum class StatementFormat { Ofx, Qif, Csv };

// One account's part of a statement file.
struct StatementAccount {
    std::string id;          // OFX ACCTID (with BANKID when given), QIF !Account N; may be empty
    std::string description; // what the account-choice question shows
    bool creditCard = false; // OFX CCSTMTRS, QIF !Type:CCard
    std::vector<StatementLine> lines;
    // The closing balance the bank reports (OFX LEDGERBAL), when it does.
    bool hasLedgerBalance = false;
    Cents ledgerBalance = 0;
    Date ledgerDate;
};

// A statement's closing balance on a date: the newest one imported, or the last reconcile.
struct ReconcileMark {
    Date date;
    Cents balance = 0;
    bool operator==(const ReconcileMark&) const = default;
};

struct Statement {
    StatementFormat format = StatementFormat::Csv;
    std::vector<StatementAccount> accounts;
};

} // namespace corvane
