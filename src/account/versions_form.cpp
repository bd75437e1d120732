/*
 * Builds the rows of the versions list for an open account, and works out on demand how each
 * version differs from it. The constructor lists the versions folder once. Each version that is
 * the same file as, or has the same bytes as, an earlier-listed row only raises that row's
 * identical count; every other version gets a row formatted by describe. fillChange reads one
 * version, compares its hashed entry lines with the open account's (hashed once into m_openLines),
 * and fills the row's change and any figures its summary lacked. setPinned writes the pin to the
 * folder first and updates the row only if that worked.
 */
#include "account/versions_form.h"

#include "account/version_restore.h"
#include "model/file_identity.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

namespace corvane {

namespace {

std::optional<std::uint64_t> FileDigest(const std::string& folder, const std::string& id) {
    const std::optional<std::string> bytes = ReadVersion(folder, id);
    if (!bytes)
        return std::nullopt;
    ContentDigest digest;
    digest.add(*bytes);
    return digest.finish();
}

// Hashes each entry's EntryLine on its own and sorts the hashes, giving a sorted multiset that
// std::set_difference can compare. Repeated lines keep their duplicates, so two identical entries
// count twice.
std::vector<std::uint64_t> HashedLines(const DLL<Entry>& entries) {
    std::vector<std::uint64_t> lines;
    lines.reserve(static_cast<std::size_t>(entries.count()));
    entries.forEach([&](const Entry& e) {
        ContentDigest digest;
        digest.add(EntryLine(e));
        lines.push_back(digest.finish());
    });
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

VersionsForm::VersionsForm(const AccountState& state) : m_state(state) {
    VersionSettings settings;
    if (state.versionSettings)
        settings = *state.versionSettings;
    m_folder = VersionsFolder(state.path.str(), settings);
    // Identical content shown once: the same file (links), or the same bytes. Only versions
    // whose summaries and sizes agree are read to compare them (a save keeps no digest: it
    // would cost every save a pass over the bytes).
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> seenFile;
    std::map<std::tuple<std::int64_t, Cents, Cents, std::int64_t>, std::vector<std::size_t>> alike;
    std::map<std::size_t, std::optional<std::uint64_t>> digests; // by row
    // Caches digests by row index, so a kept row's file is read at most once however many later
    // versions land in its group. A failed read is cached too, as nullopt, which matches nothing.
    auto digestOf = [&](std::size_t row) {
        auto it = digests.find(row);
        if (it == digests.end())
            it = digests.emplace(row, FileDigest(m_folder, m_rows[row].record.id)).first;
        return it->second;
    };
    // ListVersions' order decides which of an identical set is shown: the first one listed keeps
    // the row, and later ones only raise its identical count.
    for (VersionRecord& record : ListVersions(m_folder)) {
        const auto file = std::make_pair(record.device, record.inode);
        std::optional<std::size_t> same;
        if (auto found = seenFile.find(file); found != seenFile.end())
            same = found->second;
        std::vector<std::size_t>* group = nullptr;
        if (!same && record.summary) {
            group = &alike[{record.summary->entries, record.summary->balance,
                            record.summary->cleared, record.bytes}];
            std::optional<std::uint64_t> mine;
            // The new version's own digest is computed only once its group has a candidate, so a
            // version alone in its group is never read here.
            for (std::size_t candidate : *group) {
                if (!mine)
                    mine = FileDigest(m_folder, record.id);
                if (mine && digestOf(candidate) == mine) {
                    same = candidate;
                    break;
                }
            }
            if (mine)
                digests[m_rows.size()] = mine;
        }
        if (same) {
            ++m_rows[*same].identical;
            continue;
        }
        VersionRow row;
        row.record = std::move(record);
        seenFile[file] = m_rows.size();
        if (group)
            group->push_back(m_rows.size());
        describe(row);
        m_rows.push_back(std::move(row));
    }
}

// Fills the display strings from the record alone, without reading the version. change is never
// touched, which is why setPinned saves and restores it around this call.
void VersionsForm::describe(VersionRow& row) const {
    const VersionName& n = row.record.name;
    char when[32];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", n.year, n.month, n.day,
                  n.hour, n.minute, n.second);
    row.when = when;
    row.why = std::string(ReasonText(n.reason));
    if (row.record.pinned)
        row.why += " (pinned)";
    if (row.record.summary) {
        row.entries = std::to_string(row.record.summary->entries);
        row.balance = FormatMoney(row.record.summary->balance);
        row.cleared = FormatMoney(row.record.summary->cleared);
    } else if (!row.record.readsAsAccount) {
        row.entries = "not an account";
    }
}

// Example: ChangeText(12, 3) gives "+12 / -3 entries"; both zero gives "the same entries" rather
// than "+0 / -0 entries".
std::string VersionsForm::ChangeText(std::int64_t added, std::int64_t removed) {
    if (added == 0 && removed == 0)
        return "the same entries";
    return "+" + std::to_string(added) + " / -" + std::to_string(removed) + " entries";
}

bool VersionsForm::fillChange(std::size_t i) {
    if (i >= m_rows.size())
        return false;
    VersionRow& row = m_rows[i];
    std::unique_ptr<VersionContents> contents =
        ReadVersionContents(m_state, m_folder, row.record.id, PasswordPrompt());
    if (!contents) {
        row.change = row.record.readsAsAccount ? "(another password)" : "";
        return false;
    }
    // The open account is hashed on the first successful read only. Later calls reuse m_openLines,
    // so edits made to the open account after that are not reflected.
    if (!m_openHashed) {
        m_openLines = HashedLines(m_state.entries);
        m_openHashed = true;
    }
    const std::vector<std::uint64_t> lines = HashedLines(contents->entries);
    // Restoring it adds the version's entries the open account lacks, removes the others.
    std::vector<std::uint64_t> only;
    // Example: version lines {a, b, b} against open lines {b, c} give added 2 (a and one b) and
    // removed 1 (c), because set_difference counts repeated values.
    std::set_difference(lines.begin(), lines.end(), m_openLines.begin(), m_openLines.end(),
                        std::back_inserter(only));
    const std::int64_t added = static_cast<std::int64_t>(only.size());
    only.clear();
    std::set_difference(m_openLines.begin(), m_openLines.end(), lines.begin(), lines.end(),
                        std::back_inserter(only));
    row.change = ChangeText(added, static_cast<std::int64_t>(only.size()));
    if (!row.record.summary) {
        // Shown, never written down: a protected account's figures stay out of the clear.
        VersionSummary summary = SummarizeAccount(contents->entries, contents->startingBalance);
        row.entries = std::to_string(summary.entries);
        row.balance = FormatMoney(summary.balance);
        row.cleared = FormatMoney(summary.cleared);
    }
    return true;
}

void VersionsForm::setPinned(std::size_t i, bool pinned) {
    if (i >= m_rows.size() || !SetVersionPinned(m_folder, m_rows[i].record.id, pinned))
        return;
    m_rows[i].record.pinned = pinned;
    const std::string change = m_rows[i].change;
    describe(m_rows[i]);
    m_rows[i].change = change;
    // describe resets entries, balance and cleared from the record alone. A row without a summary
    // whose change was already worked out is therefore read again to get its figures back. A row
    // never read, with an empty change, is left without them.
    if (!m_rows[i].record.summary && !m_rows[i].change.empty())
        fillChange(i);
}

std::string VersionsForm::windowTitle(std::size_t i) const {
    return ShownName(m_state) + ", version of " + (i < m_rows.size() ? m_rows[i].when : "");
}

} // namespace corvane
