#pragma once

#include "model/dll.h"
#include "model/fixed_text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// One recently used account file.
struct Recent {
    FixedText<513> title; // the name shown in the account window's title
    FixedText<261> path;  // the full path; also the text of its menu item
};

inline constexpr int kMaxRecentFiles = 3;
inline constexpr const char* kRecentFileName = "Recent.ini";

// The last account files opened, created or saved under a new name, most recent first.
class RecentFiles {
public:
    // Fills the list from "Recent.ini" in configDirectory. A missing file leaves it empty; an
    // over-long or unterminated line ends the load quietly, keeping the records before it.
    void Load(const std::string& configDirectory);

    // Writes the list to "Recent.ini" in configDirectory and takes its records off. When the
    // file cannot be written nothing changes and false is returned. A record whose texts hold
    // a line break or 0x1A is left out, as it could not be read back.
    bool Write(const std::string& configDirectory);

    // Puts the file at the front; a path already in the list moves there (paths compare
    // exactly, as the file system does).
    // A path too long for the record (or holding a NUL) is not entered: false.
    bool EnterFile(std::string_view title, std::string_view path);

    // Removes record k (1-based); a position outside the list does nothing.
    void RemoveEntry(int k);

    // A copy of the record at position (1-based), nothing outside the list.
    std::optional<Recent> GetRecord(int position);

    int count() const { return m_list.count(); }

    // The paths in list order, for the recent items of the "&File" menus.
    std::vector<std::string> paths();
    std::vector<Recent> records();
    // Replaces the list (cut to the limit); what was entered and removed is forgotten.
    void assign(const std::vector<Recent>& records);

    // What this copy did to the list since it was loaded: the paths it entered and the ones it
    // removed (and did not enter again), so that its changes can be merged into a file that
    // another copy wrote meanwhile.
    const std::vector<std::string>& entered() const { return m_entered; }
    const std::vector<std::string>& removed() const { return m_removed; }

private:
    DLL<Recent> m_list;
    std::vector<std::string> m_entered;
    std::vector<std::string> m_removed;
};

// The text of "Recent.ini" for these records, lines ended by "\n"; a record that could not be
// read back is left out.
std::string RecentFileText(const std::vector<Recent>& records);

// The recent files a copy writes when another copy may have written them since it read them:
// the files this copy entered, most recent first, then the file's list as another copy left
// it, then the rest of this copy's own; each path once, without the ones this copy removed, cut
// to the limit.
std::vector<Recent> MergeRecentFiles(const std::vector<Recent>& mine,
                                     const std::vector<std::string>& entered,
                                     const std::vector<std::string>& removed,
                                     const std::vector<Recent>& disk);

} // namespace corvane
