#pragma once

#include "statement/csv_mapping.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The file in the program's data folder (ConfigDirectory) that remembers how each bank's CSV
// files are read.
inline constexpr const char* kCsvProfilesFileName = "CsvProfiles.ini";

// How one bank's CSV files are read, and how to know them: by the text of their header row
// ("header:" and the headings joined by the delimiter) or, without one, by their column count
// and delimiter ("columns:" count and delimiter name).
struct CsvProfile {
    std::string key;
    std::string name; // the user's name for it (the command line's --profile); may be empty
    CsvMapping mapping;
    // Lines of the profile that this version of the program does not know, kept as they are.
    std::vector<std::string> otherLines;
};

// The key of a file read with a mapping (empty when the file has no row to make one of).
std::string CsvProfileKey(std::string_view bytes, const CsvMapping& mapping);

// The remembered profiles. Two running copies of the program share the file: a save reads it
// again and puts only this copy's changes over what is there, so what the other copy saved
// stays. A damaged file never stops the program; lines it does not understand are kept.
class CsvProfiles {
public:
    // Reads the file of the folder (a path ending in "/"); a missing file gives no profiles.
    void load(const std::string& configDirectory);

    // The profile whose key the file has (a header's text before a column count), or
    // nothing. A header is looked for in the file's first lines, not only after the lines the
    // profile skips: the preamble of a bank's files may grow or shrink, and the profile
    // returned skips what this file needs.
    std::optional<CsvProfile> find(std::string_view bytes) const;
    // The profile of a name, without regard to case, or null.
    const CsvProfile* findByName(std::string_view name) const;

    // Remembers a profile: it replaces the one of the same key, and a name it takes from
    // another profile leaves that one without a name.
    void remember(const CsvProfile& profile);

    // Writes the file (atomically), merged with what is on disk now. False when it could not
    // be written, or when the file on disk could not be read (it is then left as it is).
    bool save(const std::string& configDirectory);

    const std::vector<CsvProfile>& profiles() const { return m_profiles; }

    // The file's text, and reading it back (lines of the file in order; unknown sections and
    // profiles that cannot be used are kept in rawBlocks).
    struct Parsed {
        std::vector<std::string> preamble; // lines before the first section
        std::vector<CsvProfile> profiles;
        std::vector<std::vector<std::string>> rawBlocks; // sections kept as they are
    };
    static Parsed Parse(std::string_view text);
    static std::string Format(const Parsed& parsed);

private:
    std::vector<CsvProfile> m_profiles;
    std::vector<CsvProfile> m_changed; // remembered by this copy since it loaded
};

} // namespace corvane
