#pragma once

#include "account/account_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// One line of File > Versions...: a version, or several identical ones shown once (the newest).
struct VersionRow {
    VersionRecord record;
    int identical = 0; // older versions with the same content, not shown
    std::string when;  // "2026-12-13 20:15:03"
    std::string why;   // "before a purge", "save (pinned)"
    std::string entries, balance, cleared;
    std::string change; // "+12 / -3 entries" against the open account; empty until worked out
};

// What the versions list shows, worked out without Qt: the rows at once from what was kept
// beside each version, and each row's change against the open account when asked (it reads
// the version).
class VersionsForm {
public:
    explicit VersionsForm(const AccountState& state);

    const std::string& folder() const { return m_folder; }
    const std::vector<VersionRow>& rows() const { return m_rows; }
    // Reads version i (a protected one only under the account's own password) and fills its
    // change and whatever its summary did not say. False when it could not be read.
    bool fillChange(std::size_t i);
    void setPinned(std::size_t i, bool pinned);
    // "Home.cor, version of 2026-12-13 20:15:03": the title of a window showing it.
    std::string windowTitle(std::size_t i) const;

    static std::string ChangeText(std::int64_t added, std::int64_t removed);

private:
    void describe(VersionRow& row) const;

    const AccountState& m_state;
    std::string m_folder;
    std::vector<VersionRow> m_rows;
    std::vector<std::uint64_t> m_openLines; // the open account's entries, hashed and sorted
    bool m_openHashed = false;
};

} // namespace corvane
