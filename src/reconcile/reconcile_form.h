#pragma once

#include "model/dll.h"
#include "model/entry.h"
#include "model/money.h"
#include "statement/account_side_file.h"
#include "statement/statement.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

class Host;

// Sums of cents over any number of entries: wide enough that no list of 64-bit amounts can
// overflow them, so a sum taken apart tick by tick is always exact.
using ReconcileSum = __int128;

// Money text of a wide sum, as FormatMoney writes cents.
std::string FormatWideMoney(ReconcileSum cents);

// One entry's change of its cleared flag, by its position in the list the form was opened on.
struct TickChange {
    std::int32_t position = 0;
    Entry before; // the entry as the form found it
    std::int32_t cleared = 0;
};

enum class ReconcileOutcome { Cancelled, Finished, FinishedLater };

// An entry as a finished reconcile remembers it when it was outstanding.
OutstandingEntry OutstandingOf(const Entry& e);
// The entries a reconcile to date leaves outstanding: not cleared, dated on or before it, of a
// type that moves the balance. In list order.
std::vector<OutstandingEntry> OutstandingAt(const DLL<Entry>& entries, const Date& date);

// The reconcile window: the entries of the statement's period in two lists, as on a paper
// statement, each with a tick that is the entry's cleared flag, and the running totals that say
// whether the register's cleared balance agrees with the statement's ending balance.
//
// The lists hold the entries dated on or before the statement date and the entries after it that
// are already cleared (marked, since the bank should not have them yet), except the cleared
// entries that the last reconcile covered (dated on or before its date, and not outstanding
// then): those were agreed before, and with the register's starting balance they make the
// starting balance of this reconcile. An entry outstanding at the last reconcile stays listed,
// ticked or not, until a reconcile is finished with it cleared. Entries of the Unknown type move no
// balance and have no direction, so they are in neither list (the window says how many were left
// out).
//
// Nothing is changed in the account until the window ends; the account's reconcile command then
// applies changes() as one change.
class ReconcileForm {
public:
    enum List { Debits = 0, Credits = 1 };
    enum Column { ColTick = 0, ColDate, ColNumber, ColComment, ColAmount, ColumnCount };

    static constexpr int kIdDebits = 710;
    static constexpr int kIdCredits = 711;
    static constexpr int kIdTickAll = 712;
    static constexpr int kIdFinish = 713;
    static constexpr int kIdFinishAnyway = 714;
    static constexpr int kIdFinishLater = 715;
    static constexpr int kIdCancel = 2;
    static constexpr int kIdHelp = 716;
    static constexpr int kIdDifference = 717;
    static constexpr int kHelpTopic = 800;

    // The entries are only read, here and never again: the form keeps what it shows.
    ReconcileForm(Host& host, const DLL<Entry>& entries, Cents startingBalance,
                  const AccountSideFile& side, ReconcileMark statement);

    // "Statement of 11/30/26, ending balance 1234.56".
    std::string statementText() const;
    // How many entries of the Unknown type are in neither list; 0 usually.
    std::int32_t unknownLeftOut() const { return m_unknownLeftOut; }
    // How many listed lines are dated after the statement date.
    std::int32_t afterStatementCount() const { return m_afterCount; }

    std::size_t rowCount(List list) const { return m_order[list].size(); }
    // Cell texts: date m/d/yy, the check number (empty for "none"), comment, amount.
    std::string cellText(List list, std::size_t row, Column column) const;
    bool ticked(List list, std::size_t row) const;
    // Dated after the statement date (it is in the list because it is already cleared).
    bool afterStatement(List list, std::size_t row) const;
    // The display row of the same entry after a sort, for keeping the current row.
    std::size_t rowOfEntry(List list, std::size_t entryIndex) const;
    std::size_t entryIndex(List list, std::size_t row) const { return m_order[list][row]; }

    // Sorting: by date, check number or amount; other columns keep the order.
    Column sortColumn(List list) const { return m_sortColumn[list]; }
    bool sortAscending(List list) const { return m_ascending[list]; }
    static bool Sortable(Column column);
    void sortBy(List list, Column column, bool ascending);

    // Ticks: Space, a click or a double click on a row; "Tick all up to here" ticks every line
    // from the top of the list to this one.
    void toggle(List list, std::size_t row);
    void tickAllUpTo(List list, std::size_t row);

    // The totals, kept up to date by every tick without walking the lists.
    ReconcileSum startingBalance() const { return m_start; }
    std::int32_t clearedCount(List list) const { return m_count[list]; }
    ReconcileSum clearedSum(List list) const { return m_sum[list]; }
    ReconcileSum clearedBalance() const { return m_start - m_sum[Debits] + m_sum[Credits]; }
    Cents statementBalance() const { return m_statement.balance; }
    // The statement's ending balance minus the cleared balance: what the register lacks.
    ReconcileSum difference() const { return m_statement.balance - clearedBalance(); }
    bool balanced() const { return difference() == 0; }
    // Ticks that differ from the entries' cleared flags.
    std::int32_t changedTicks() const { return m_changed; }

    // The buttons. Each returns true when the window ends.
    // "Finish": only when the difference is 0.00.
    bool finish();
    // "Finish Anyway": with a difference, asks once, naming it.
    bool finishAnyway();
    // "Finish Later": the ticks are kept, no reconcile is recorded.
    bool finishLater();
    // "Cancel" and Escape: every flag stays as it was (asks first when ticks were changed).
    bool cancel();
    void help();

    ReconcileOutcome outcome() const { return m_outcome; }
    // The statement this reconcile agreed, recorded on Finish.
    const ReconcileMark& statement() const { return m_statement; }
    // The entries whose cleared flag the ticks change, in list order.
    std::vector<TickChange> changes() const;

private:
    struct Row {
        Entry entry;
        std::int32_t position = 0;
        std::int32_t date = 0;   // yyyymmdd
        std::int64_t number = 0; // the check number's value; rows without one sort after
        bool hasNumber = false;
        Cents amount = 0; // what it moves, never negative
        bool ticked = false;
        bool wasTicked = false;
        bool after = false;
    };
    const Row& row(List list, std::size_t r) const { return m_rows[m_order[list][r]]; }
    void setTick(std::size_t index, bool on);
    List listOf(const Row& r) const { return IsCreditType(r.entry.type) ? Credits : Debits; }

    Host& m_host;
    ReconcileMark m_statement;
    std::vector<Row> m_rows;
    std::vector<std::size_t> m_order[2];
    // Place in its list's order of every row, for rowOfEntry.
    std::vector<std::size_t> m_place;
    Column m_sortColumn[2] = {ColDate, ColDate};
    bool m_ascending[2] = {true, true};
    ReconcileSum m_start = 0;
    ReconcileSum m_sum[2] = {0, 0};
    std::int32_t m_count[2] = {0, 0};
    std::int32_t m_changed = 0;
    std::int32_t m_unknownLeftOut = 0;
    std::int32_t m_afterCount = 0;
    ReconcileOutcome m_outcome = ReconcileOutcome::Cancelled;
};

} // namespace corvane
