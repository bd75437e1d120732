/*
 * Builds the import preview's state from a statement account and the register. It matches each
 * statement line, copies the entries of the candidate matches, and works out the cleared balance.
 * The dialog then changes decisions through the choose methods, each of which goes through
 * setDecision; that keeps m_matchedBy (register position to row) in step and recounts. ok() turns
 * the final decisions into ImportChanges: entries to add, register positions to clear, keys and
 * lines to remember, and perhaps a new last-statement mark. RememberImport and ForgetImport record
 * those keys in the account's side file and undo the record.
 */
#include "statement/import_preview_form.h"

#include "platform/host.h"
#include "statement/import_entry.h"

#include <algorithm>
#include <cstdint>

namespace corvane {

namespace {

// The title of the form's message boxes.
constexpr const char* kCaption = "Import Statement";

// Zero-amount and duplicate outcomes both start as Skip. Error and any value the switch does not
// name become Error.
ImportDecision Proposed(MatchOutcome outcome) {
    switch (outcome) {
    case MatchOutcome::Add:
        return ImportDecision::Add;
    case MatchOutcome::Match:
        return ImportDecision::Match;
    case MatchOutcome::Review:
        return ImportDecision::Review;
    case MatchOutcome::AlreadyImported:
        return ImportDecision::AlreadyImported;
    case MatchOutcome::Zero:
    case MatchOutcome::Duplicate:
        return ImportDecision::Skip;
    case MatchOutcome::Error:
        break;
    }
    return ImportDecision::Error;
}

// Only a cleared entry moves the cleared balance.
Cents ClearedEffectOf(const Entry& e) {
    return e.cleared ? EntryEffect(e) : 0;
}

} // namespace

// keyKnown is true when the set already held the key, so ForgetImport leaves that key in place. A
// line is recorded only for keys that have one at the same index, and the line it replaces is
// saved. The result has one record per key, in the same order.
std::vector<RememberedBefore> RememberImport(AccountSideFile& side, const ImportChanges& changes) {
    std::vector<RememberedBefore> before;
    before.reserve(changes.keys.size());
    for (std::size_t i = 0; i < changes.keys.size(); ++i) {
        const std::string& key = changes.keys[i];
        RememberedBefore& b = before.emplace_back();
        b.key = key;
        b.keyKnown = !side.importedKeys.insert(key).second;
        if (i >= changes.lines.size())
            continue;
        auto [it, inserted] = side.importedLines.try_emplace(key, changes.lines[i]);
        if (!inserted) {
            b.line = it->second;
            it->second = changes.lines[i];
        }
    }
    return before;
}

void ForgetImport(AccountSideFile& side, const std::vector<RememberedBefore>& before) {
    // Backwards, so that a key given twice gets what it had first.
    for (auto b = before.rbegin(); b != before.rend(); ++b) {
        // The saved line is put back, or the line is erased when no earlier one was saved.
        if (!b->keyKnown)
            side.importedKeys.erase(b->key);
        if (b->line)
            side.importedLines[b->key] = *b->line;
        else
            side.importedLines.erase(b->key);
    }
}

// The labels shared by the table, the count badges and the spoken counts.
std::string DecisionText(ImportDecision decision) {
    switch (decision) {
    case ImportDecision::Add:
        return "Add";
    case ImportDecision::Match:
        return "Match";
    case ImportDecision::Review:
        return "Review";
    case ImportDecision::Skip:
        return "Skip";
    case ImportDecision::AlreadyImported:
        return "Already imported";
    case ImportDecision::Error:
        break;
    }
    return "Error";
}

ImportPreviewForm::ImportPreviewForm(Host& host, const StatementAccount& account,
                                     StatementFormat format, const DLL<Entry>& entries,
                                     Cents startingBalance, const AccountSideFile& side)
    : m_host(host), m_account(account), m_format(format), m_lastStatement(side.lastStatement) {
    // One match per statement line, read by the line's index below.
    std::vector<LineMatch> matches = MatchStatement(m_account, side, entries);

    // The candidates' entries as they are, and the cleared balance, in one walk.
    std::vector<std::int32_t> wanted;
    for (const LineMatch& m : matches)
        for (const MatchCandidate& c : m.candidates)
            wanted.push_back(c.position);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    std::unordered_map<std::int32_t, Entry> entryAt;
    m_clearedNow = startingBalance;
    std::int32_t position = 0;
    auto next = wanted.begin();
    entries.forEach([&](const Entry& e) {
        ++position;
        m_clearedNow = AddCents(m_clearedNow, ClearedEffectOf(e));
        if (next != wanted.end() && *next == position) {
            Entry copy = e;
            // The copy drops the entry's selected flag.
            copy.selected = 0;
            entryAt.emplace(position, copy);
            ++next;
        }
    });

    m_rows.reserve(m_account.lines.size());
    for (std::size_t i = 0; i < m_account.lines.size(); ++i) {
        ImportRow row;
        row.line = m_account.lines[i];
        LineMatch& m = matches[i];
        row.key = m.key;
        row.note = std::move(m.note);
        row.problem = LineProblem(row.line);
        row.proposed = Proposed(m.outcome);
        // Only lines that are not errors get an entry built from them.
        if (row.proposed != ImportDecision::Error)
            row.entry = EntryForLine(row.line, m_format);
        row.candidates = std::move(m.candidates);
        for (const MatchCandidate& c : row.candidates)
            row.candidateEntries.push_back(entryAt.at(c.position));
        row.decision = row.proposed;
        if (row.proposed == ImportDecision::Match) {
            row.chosen = m.chosen;
            // A proposed match claims its register entry at once, so no other line can take it.
            m_matchedBy[row.candidates[static_cast<std::size_t>(m.chosen)].position] = i;
        }
        m_rows.push_back(std::move(row));
    }
    updateShown();
    recount();
}

void ImportPreviewForm::setShowAlreadyImported(bool show) {
    m_showImported = show;
    updateShown();
}

// Filtered by proposed, not by decision, so a line proposed as already imported stays hidden even
// after it is given Add. The indexes are pushed in ascending order, which tableRow's binary search
// relies on.
void ImportPreviewForm::updateShown() {
    m_shown.clear();
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_showImported || m_rows[i].proposed != ImportDecision::AlreadyImported)
            m_shown.push_back(i);
}

// Starts from the register's cleared balance. Add counts the new entry's cleared effect; Review,
// Skip, Already imported and Error leave the balance alone.
void ImportPreviewForm::recount() {
    m_counts = ImportCounts{};
    m_clearedAfter = m_clearedNow;
    for (const ImportRow& row : m_rows) {
        switch (row.decision) {
        case ImportDecision::Add:
            ++m_counts.add;
            m_clearedAfter = AddCents(m_clearedAfter, ClearedEffectOf(row.entry));
            break;
        case ImportDecision::Match: {
            ++m_counts.match;
            const Entry& e = row.candidateEntries[static_cast<std::size_t>(row.chosen)];
            // A line another program's register has not seen cleared clears nothing.
            if (!e.cleared && row.line.cleared)
                m_clearedAfter = AddCents(m_clearedAfter, EntryEffect(e));
            break;
        }
        case ImportDecision::Review:
            ++m_counts.review;
            break;
        case ImportDecision::Skip:
            ++m_counts.skip;
            break;
        case ImportDecision::AlreadyImported:
            ++m_counts.alreadyImported;
            break;
        case ImportDecision::Error:
            ++m_counts.error;
            break;
        }
    }
}

// The statement balance less the cleared balance after the import: a balance of 1000.00 with
// 950.00 cleared after gives 50.00.
Cents ImportPreviewForm::difference() const {
    return AddCents(m_account.ledgerBalance, -m_clearedAfter);
}

std::string ImportPreviewForm::DateText(const Date& date) {
    return ShortLineDate(date);
}

std::string ImportPreviewForm::AmountText(Cents amount) {
    // With a zero before the point, as the register shows amounts typed in the entry dialog.
    const bool negative = amount < 0;
    // The magnitude is taken in unsigned arithmetic, so the most negative amount does not overflow
    // when negated.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    std::string digits = std::to_string(magnitude);
    // Pads to at least three digits: 5 cents becomes "005".
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return (negative ? "-" : "") + FormatMoney(digits);
}

// The parts are joined by four spaces, and "Difference:" comes last; the dialog relies on both
// when it renders this text.
std::string ImportPreviewForm::balanceText() const {
    if (!hasStatementBalance())
        return "The statement gives no closing balance.";
    std::string text = "Statement balance";
    if (m_account.ledgerDate.known())
        text += " on " + DateText(m_account.ledgerDate);
    return text + ": " + AmountText(m_account.ledgerBalance) +
           "    Cleared balance after the import: " + AmountText(m_clearedAfter) +
           "    Difference: " + AmountText(difference());
}

// Date, register text, a space unless the entry is a Check, then the comment, the amount and the
// match reason. The text is flagged when another row holds this entry.
std::string ImportPreviewForm::candidateText(std::size_t row, std::size_t candidate) const {
    const ImportRow& r = m_rows.at(row);
    const Entry& e = r.candidateEntries.at(candidate);
    std::string text = ShortDate(e) + " " + RegisterText(e);
    if (e.type != Check)
        text += " ";
    text += e.comment.str() + " " + FormatMoney(e.amount.view()) + ": " +
            r.candidates.at(candidate).reason;
    const std::optional<std::size_t> owner = matchedBy(r.candidates[candidate].position);
    if (owner && *owner != row)
        text += " (the match of another line)";
    return text;
}

// An Error gives its problem, a Match gives its chosen entry, and a line imported before gives
// nothing. A zero-amount skip explains itself; any other line gives its note and the candidates
// still free.
std::string ImportPreviewForm::detailText(std::size_t row) const {
    const ImportRow& r = m_rows.at(row);
    switch (r.decision) {
    case ImportDecision::Error:
        return r.problem;
    case ImportDecision::Match:
        return candidateText(row, static_cast<std::size_t>(r.chosen));
    case ImportDecision::AlreadyImported:
        return std::string();
    default:
        break;
    }
    if (r.line.amount == 0 && r.decision == ImportDecision::Skip)
        return "An amount of 0.00 is skipped unless you add it.";
    const std::string note = r.note.empty() ? std::string() : r.note + ". ";
    // The candidates no other line has taken: those the user may still choose.
    std::vector<std::size_t> free;
    // Free means held by no row, or by this row. With three candidates and the second held by
    // another line, the text reads "2 possible matches; best: " followed by the first candidate.
    for (std::size_t k = 0; k < r.candidates.size(); ++k) {
        const std::optional<std::size_t> owner = matchedBy(r.candidates[k].position);
        if (!owner || *owner == row)
            free.push_back(k);
    }
    if (free.empty())
        return r.note;
    if (free.size() == 1)
        return note + "Possible match: " + candidateText(row, free.front());
    return note + std::to_string(free.size()) +
           " possible matches; best: " + candidateText(row, free.front());
}

// False for a row past the end and for a line proposed as an Error, whose decision is fixed.
bool ImportPreviewForm::canChange(std::size_t row) const {
    return row < m_rows.size() && m_rows[row].proposed != ImportDecision::Error;
}

std::optional<std::size_t> ImportPreviewForm::matchedBy(std::int32_t position) const {
    auto it = m_matchedBy.find(position);
    if (it == m_matchedBy.end())
        return std::nullopt;
    return it->second;
}

// The old claim is released before the new one is made, so a row moving between candidates never
// holds two. Every choice recounts all rows.
void ImportPreviewForm::setDecision(std::size_t row, ImportDecision decision, int chosen) {
    ImportRow& r = m_rows[row];
    if (r.decision == ImportDecision::Match)
        m_matchedBy.erase(r.candidates[static_cast<std::size_t>(r.chosen)].position);
    r.decision = decision;
    r.chosen = chosen;
    if (decision == ImportDecision::Match)
        m_matchedBy[r.candidates[static_cast<std::size_t>(chosen)].position] = row;
    recount();
}

bool ImportPreviewForm::chooseAdd(std::size_t row) {
    if (!canChange(row))
        return false;
    setDecision(row, ImportDecision::Add, -1);
    return true;
}

bool ImportPreviewForm::chooseSkip(std::size_t row) {
    if (!canChange(row))
        return false;
    // A line imported before stays known as that; skipping it changes nothing.
    setDecision(row,
                m_rows[row].proposed == ImportDecision::AlreadyImported
                    ? ImportDecision::AlreadyImported
                    : ImportDecision::Skip,
                -1);
    return true;
}

bool ImportPreviewForm::chooseReview(std::size_t row) {
    // Review can be given back only to lines that were proposed for review.
    if (!canChange(row) || m_rows[row].proposed != ImportDecision::Review)
        return false;
    setDecision(row, ImportDecision::Review, -1);
    return true;
}

// Refuses an entry already held by another line and names that line in a message, so the user
// frees it first.
bool ImportPreviewForm::chooseMatch(std::size_t row, std::size_t candidate) {
    if (!canChange(row) || candidate >= m_rows[row].candidates.size())
        return false;
    const std::int32_t position = m_rows[row].candidates[candidate].position;
    const std::optional<std::size_t> owner = matchedBy(position);
    if (owner && *owner != row) {
        const ImportRow& other = m_rows[*owner];
        std::string name = other.line.payee.empty() ? other.line.memo : other.line.payee;
        m_host.messageBox("This register entry is already the match of the statement line of " +
                              DateText(other.line.date) + " (" + name + ", " +
                              AmountText(other.line.amount) +
                              ").\n\nGive that line another decision first.",
                          kCaption, MessageButtons::Ok, MessageIcon::Information);
        return false;
    }
    setDecision(row, ImportDecision::Match, static_cast<int>(candidate));
    return true;
}

// Built afresh on each call. keys and lines are pushed together, so they stay index-aligned for
// RememberImport. An added line is remembered with the statement's date in both date places.
bool ImportPreviewForm::ok() {
    m_changes = ImportChanges{};
    for (const ImportRow& row : m_rows) {
        if (row.decision == ImportDecision::Add) {
            m_changes.added.push_back(row.entry);
            m_changes.keys.push_back(row.key);
            m_changes.lines.push_back({row.line.date, row.line.amount, row.line.date});
        } else if (row.decision == ImportDecision::Match) {
            const auto k = static_cast<std::size_t>(row.chosen);
            // A matched line is remembered with the register entry's date beside the statement's
            // date and amount.
            const Entry& e = row.candidateEntries[k];
            // A register's uncleared line matches the entry without clearing it.
            if (row.line.cleared)
                m_changes.matched.push_back(row.candidates[k].position);
            m_changes.keys.push_back(row.key);
            m_changes.lines.push_back(
                {row.line.date, row.line.amount,
                 Date{ParseInt(e.year.view()), ParseInt(e.month.view()), ParseInt(e.day.view())}});
        }
    }
    // The positions to clear are sorted.
    std::sort(m_changes.matched.begin(), m_changes.matched.end());
    // A line holding only the statement's date, so that LineProblem checks just that date.
    StatementLine dated;
    dated.date = m_account.ledgerDate;
    if (m_account.hasLedgerBalance && LineProblem(dated).empty()) {
        const ReconcileMark mark{m_account.ledgerDate, m_account.ledgerBalance};
        // The mark is set when there is no earlier mark, or when it is not older than the earlier
        // one and differs from it.
        if (!m_lastStatement || (mark.date >= m_lastStatement->date && mark != *m_lastStatement))
            m_changes.lastStatement = mark;
    }
    return true;
}

bool ImportPreviewForm::cancel() {
    // Cancel clears any changes an earlier ok() left.
    m_changes = ImportChanges{};
    return true;
}

void ImportPreviewForm::help() {
    // Opens the form's help topic through the host.
    m_host.help(kHelpTopic);
}

} // namespace corvane
