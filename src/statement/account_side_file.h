#pragma once

#include "model/encrypted_account.h"
#include "statement/statement.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// What the program remembers of an account beside its file: every statement line imported
// into it, the newest statement balance an import saw and the last reconcile. The account file
// itself stays exactly as other copies of the program read it. Saved with the account, in the
// same atomic way, and never otherwise.
// What an imported line was, and the date of the register entry it became (added, or matched
// and cleared): the entry belongs to that line, and a later line with the same bank id on
// another date is another line.
struct ImportedLine {
    Date lineDate;
    Cents amount = 0;
    Date entryDate;
    bool operator==(const ImportedLine&) const = default;
};

// An entry that was not cleared at the last reconcile although dated on or before it, known by
// its date, what it moves and its check number: it belongs to the next reconcile.
struct OutstandingEntry {
    Date date;
    Cents effect = 0;
    std::string checkNumber;
    bool operator==(const OutstandingEntry&) const = default;
    bool operator<(const OutstandingEntry& o) const {
        if (!(date == o.date))
            return date < o.date;
        return effect != o.effect ? effect < o.effect : checkNumber < o.checkNumber;
    }
};

struct AccountSideFile {
    std::set<std::string> importedKeys;
    // By key, for the lines imported since lists kept them (older lists have keys alone).
    std::map<std::string, ImportedLine> importedLines;
    std::optional<ReconcileMark> lastStatement;
    std::optional<ReconcileMark> lastReconcile;
    // What was outstanding at lastReconcile (kept in order).
    std::vector<OutstandingEntry> outstanding;
    // Lines of kinds this version does not know, kept as they were so that a later version's
    // additions survive a save by this one.
    std::vector<std::string> otherLines;

    bool empty() const {
        return importedKeys.empty() && importedLines.empty() && !lastStatement && !lastReconcile &&
               outstanding.empty() && otherLines.empty();
    }
    bool operator==(const AccountSideFile&) const = default;
};

// The side file is "NAME.cor.imports" beside the account's file (beside the file a link names,
// so that it travels with the account).
inline constexpr std::string_view kSideFileSuffix = ".imports";
// Far more than any account's imports need; a larger file is refused before it is read.
inline constexpr std::size_t kSideFileLimit = std::size_t{32} << 20;

std::string SideFilePath(const std::string& accountPath);

// The file's bytes: a first line naming the format and its version, then one line per item.
std::string SideFileBytes(const AccountSideFile& side);

struct SideFileRead {
    AccountSideFile side; // what could be read
    std::string problem;  // empty when the file was whole (or missing); else where it failed
    bool newer = false;   // written by a later version of the list: nothing of it was read
};

// Reads the bytes of a side file. Damaged lines are left out and the first one is named in
// problem ("line 3: ..."); a file that is not a side file at all gives an empty side.
SideFileRead ParseSideFile(std::string_view bytes);

// The side file of the account at accountPath; a missing one is an empty side and no problem.
// seal opens it as the account's protection wrote it (a plain one is read as well).
SideFileRead ReadSideFile(const std::string& accountPath, const AccountSeal& seal = {});

// After the account was written to accountPath: writes its side file beside it atomically,
// with the account file's mode (and, as far as the user may, its owner and group). Nothing is
// written for an empty side when no side file is there. A list written by a later version is
// never replaced by this one's fewer lines: it is first renamed to the path KeptAsidePath
// gives. False when it could not be written (or kept aside). seal protects it as the account
// is: the balances it holds are never in the clear beside an account with a password.
bool WriteSideFile(const std::string& accountPath, const AccountSideFile& side,
                   const AccountSeal& seal = {});

// Where a later version's list is kept when this version saves the account:
// "NAME.cor.imports.newer" (with a number after it when that is taken).
std::string KeptAsidePath(const std::string& accountPath);

} // namespace corvane
