#pragma once

#include "export/export_text.h"
#include "model/dll.h"
#include "model/entry.h"
#include "model/large_memory.h"
#include "model/money.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The ways an account leaves the program.
enum class ExportFormat { Csv, Qif, Ledger };

// "csv", "qif" or "ledger" (the command line's names).
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);
// The file extension without its point: csv, qif, journal.
const char* ExportExtension(ExportFormat format);
// The format a file name's extension asks for (.csv, .qif, .journal or .ledger, in any case).
std::optional<ExportFormat> ExportFormatOfPath(std::string_view path);

// The type as the exports name it: "Check", "ATM Withdrawal", "Automatic Withdrawal", ...,
// "Unknown".
std::string_view ExportTypeName(std::int32_t type);

// What every export needs besides the entries.
struct ExportSource {
    const DLL<Entry>& entries; // in the order they go out (the register's)
    Cents startingBalance = 0;
    // The account's file name (UTF-8 bytes, with or without ".cor"): names the ledger account.
    std::string fileName;
    // The opening balance's date when the account has no entry to date it by.
    Date emptyAccountDate{2000, 1, 1};
};

// CSV (RFC 4180: comma, CRLF, quotes where needed), UTF-8 without a byte-order mark, with the
// header line Date,Check,Type,Comment,Debit,Credit,Amount,Cleared,Balance. Amount is what the
// entry does to the balance (0.00 for an entry of unknown type, which changes no balance);
// Balance is the running balance after the entry taken in date order, whatever the order of
// the rows.
std::string ExportCsv(const ExportSource& source);

// QIF for a bank account: one record per entry with D (MM/DD/YYYY), T (signed), N (check
// number), P (comment), C* when cleared and ^. An entry of unknown type goes out as T0.00,
// with the amount it holds told in an M line.
std::string ExportQif(const ExportSource& source);

// A ledger journal (read by ledger and hledger): a cleared opening-balance transaction, then
// one transaction per entry with two postings, the account (named after the file) and an
// expense or income account by type. Texts that ledger's grammar would read differently go
// into the payee made safe, and exactly into a note line.
std::string ExportLedger(const ExportSource& source);

std::string ExportBytes(ExportFormat format, const ExportSource& source);

// The same text in memory taken for large blocks (see AllocateLarge): a million entries'
// export is written without the page faults of as many small pages. For writing to a file.
struct ExportText {
    LargeArray<char> memory;
    std::size_t size = 0;
    std::string_view view() const { return std::string_view(memory.data(), size); }
};
ExportText ExportTextOf(ExportFormat format, const ExportSource& source);

// The ledger account names: "Assets:" and the file name without ".cor", made safe; and the
// other side of each type's postings ("Expenses:Checks", "Income:Deposits", ...).
std::string LedgerAccountName(std::string_view fileName);
const char* LedgerCounterAccount(std::int32_t type);

} // namespace corvane
