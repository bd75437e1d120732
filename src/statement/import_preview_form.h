#pragma once

#include "model/dll.h"
#include "model/entry.h"
#include "model/money.h"
#include "statement/account_side_file.h"
#include "statement/statement.h"
#include "statement/statement_match.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace corvane {

class Host;

// What becomes of one statement line.
enum class ImportDecision { Add, Match, Review, Skip, AlreadyImported, Error };

// "Add", "Match", "Review", "Skip", "Already imported", "Error".
std::string DecisionText(ImportDecision decision);

struct ImportRow {
    StatementLine line;
    std::string key;                               // empty for an error
    ImportDecision proposed = ImportDecision::Add; // what the program proposed
    ImportDecision decision = ImportDecision::Add; // what the user has now
    int chosen = -1;                               // the candidate of a Match
    std::vector<MatchCandidate> candidates;        // best first
    std::vector<Entry> candidateEntries;           // the register's entries, beside candidates
    Entry entry;                                   // what Add adds
    std::string problem;                           // why an error row cannot be imported
    std::string note; // why the row is not what its key alone says (see LineMatch)
};

struct ImportCounts {
    int add = 0;
    int match = 0;
    int review = 0;
    int skip = 0;
    int alreadyImported = 0;
    int error = 0;
    bool operator==(const ImportCounts&) const = default;
};

// What OK hands to the account: one change, undone as one.
struct ImportChanges {
    std::vector<Entry> added;          // new entries, cleared
    std::vector<std::int32_t> matched; // positions of the entries that become cleared, ascending
    std::vector<std::string> keys;     // the lines now imported
    std::vector<ImportedLine> lines;   // beside keys: each line and the date of its entry
    std::optional<ReconcileMark> lastStatement; // the statement balance to remember, when newer
    bool empty() const {
        return added.empty() && matched.empty() && keys.empty() && !lastStatement;
    }
};

// What remembering an import's lines replaced in the side file, for its undo.
struct RememberedBefore {
    std::string key;
    bool keyKnown = false;            // the key was in the list already
    std::optional<ImportedLine> line; // what the list said of that line
};

// Remembers the lines of an accepted import in the side file (its keys, each line's date and
// amount and its entry's date) and the statement balance; returns what it replaced.
std::vector<RememberedBefore> RememberImport(AccountSideFile& side, const ImportChanges& changes);
// Takes that back.
void ForgetImport(AccountSideFile& side, const std::vector<RememberedBefore>& before);

// The "Import Statement" preview: one row per statement line with what the import will do with
// it, counts, and the statement's closing balance beside the register's cleared balance after
// the import. The user may change any row that can be imported: Add, Match with one of its
// candidates, or Skip. Review rows and zero amounts are skipped unless the user decides.
class ImportPreviewForm {
public:
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kTableId = 300;
    static constexpr int kShowImportedId = 301;
    static constexpr int kDecisionId = 302;
    static constexpr int kCountsId = 303;
    static constexpr int kBalanceId = 304;
    static constexpr int kHelpId = 305;
    static constexpr int kHelpTopic = 700;

    // entries: the register as it is (not changed while the form lives); startingBalance and
    // side: the account's.
    ImportPreviewForm(Host& host, const StatementAccount& account, StatementFormat format,
                      const DLL<Entry>& entries, Cents startingBalance,
                      const AccountSideFile& side);

    const StatementAccount& account() const { return m_account; }
    const std::vector<ImportRow>& rows() const { return m_rows; }
    // The rows shown, in statement order: already imported ones only when asked for.
    const std::vector<std::size_t>& shownRows() const { return m_shown; }
    bool showAlreadyImported() const { return m_showImported; }
    void setShowAlreadyImported(bool show);

    ImportCounts counts() const { return m_counts; }

    bool hasStatementBalance() const { return m_account.hasLedgerBalance; }
    Cents statementBalance() const { return m_account.ledgerBalance; }
    // The register's cleared balance once the rows are applied as they are decided now.
    Cents clearedBalanceAfter() const { return m_clearedAfter; }
    // Statement balance minus the cleared balance after the import.
    Cents difference() const;
    // "Statement balance on 11/30/26: 1234.56   Cleared balance after the import: ..."
    std::string balanceText() const;

    // The texts of a row's cells.
    static std::string DateText(const Date& date);
    static std::string AmountText(Cents amount);
    // A candidate as the user sees it: "11/28/26 Check (1043) Rent 12.34: same amount, same date".
    std::string candidateText(std::size_t row, std::size_t candidate) const;
    // What the last column says: the entry matched, how many may match, or why it is an error.
    std::string detailText(std::size_t row) const;

    // The decisions a row can be given; false (nothing changed) when it cannot take this one.
    bool canChange(std::size_t row) const;
    bool chooseAdd(std::size_t row);
    bool chooseSkip(std::size_t row);
    // Back to Review (not imported until decided), for a row the program proposed that for.
    bool chooseReview(std::size_t row);
    // Refused, with a message, when another row has that entry as its match.
    bool chooseMatch(std::size_t row, std::size_t candidate);
    // The row whose match is the entry at position, if any.
    std::optional<std::size_t> matchedBy(std::int32_t position) const;

    // Each returns true when the dialog ends.
    bool ok();
    bool cancel();
    void help();

    // After ok(): the change to apply.
    const ImportChanges& changes() const { return m_changes; }

private:
    void recount();
    void setDecision(std::size_t row, ImportDecision decision, int chosen);
    void updateShown();

    Host& m_host;
    StatementAccount m_account;
    StatementFormat m_format;
    std::optional<ReconcileMark> m_lastStatement;
    std::vector<ImportRow> m_rows;
    std::vector<std::size_t> m_shown;
    bool m_showImported = false;
    std::unordered_map<std::int32_t, std::size_t> m_matchedBy; // entry position -> row
    ImportCounts m_counts;
    Cents m_clearedNow = 0;
    Cents m_clearedAfter = 0;
    ImportChanges m_changes;
};

} // namespace corvane
