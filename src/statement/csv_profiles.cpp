/*
 * Reads, matches and writes saved CSV mappings, one per bank file layout, in a small text file of
 * "[Profile]" blocks made of Name=value lines. Parse splits the text into a preamble, usable
 * profiles and raw blocks it keeps verbatim, and Format writes those back in that order with CR LF
 * line ends. A profile's key is built from a file's first record (its header text, or its column
 * count and delimiter), and find compares that against each stored key. remember collects changes,
 * and save merges them into the file as it is on disk at that moment, under a folder lock, before
 * writing it atomically.
 */
#include "statement/csv_profiles.h"

#include "model/atomic_file.h"
#include "model/text_stream.h"
#include "platform/ansi_text.h"
#include "statement/csv_reader.h"
#include "statement/statement_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace corvane {

namespace {

// The file holds a few lines per bank; anything near this size is not ours to rewrite.
constexpr std::size_t kProfilesFileLimit = std::size_t{4} << 20;
// A profile's key needs no more of the file than its first lines.
constexpr std::size_t kKeySample = std::size_t{1} << 20;
// A bank's header row comes within its file's first rows.
constexpr std::size_t kHeaderSearchRows = 50;

// Strips spaces and tabs at both ends; a line of only blanks gives an empty string.
std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// Profile names compare regardless of case.
bool sameName(std::string_view a, std::string_view b) {
    return CompareWithoutCase(a, b) == 0;
}

// The word written for each order; Unknown is written as "FromDates", which setField reads back as
// Unknown.
const char* orderWord(DateOrder order) {
    switch (order) {
    case DateOrder::MonthFirst:
        return "MonthFirst";
    case DateOrder::DayFirst:
        return "DayFirst";
    case DateOrder::YearFirst:
        return "YearFirst";
    case DateOrder::Unknown:
        break;
    }
    return "FromDates";
}

// The word written for each mark; Auto is written as "FromAmounts", which setField reads back as
// Auto.
const char* markWord(DecimalMark mark) {
    switch (mark) {
    case DecimalMark::Point:
        return "Point";
    case DecimalMark::Comma:
        return "Comma";
    case DecimalMark::Auto:
        break;
    }
    return "FromAmounts";
}

// The whole text must parse as an int within low..high, so "12x", "" and "+3" fail; on failure
// value is left untouched.
bool readInt(std::string_view text, int low, int high, int& value) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high)
        return false;
    value = v;
    return true;
}

// Sets one field of a profile from a line "Name=value"; false for a name it does not know.
// A known name with a value that cannot be right makes the profile unusable (bad).
bool setField(CsvProfile& p, const std::string& name, const std::string& value, bool& bad) {
    CsvMapping& m = p.mapping;
    // A column may be -1 (none) up to kCsvColumnLimit - 1; once bad is set, later fields cannot
    // clear it.
    auto column = [&](int& c) { bad = bad || !readInt(value, -1, kCsvColumnLimit - 1, c); };
    if (name == "Key") {
        p.key = value;
    } else if (name == "Name") {
        p.name = value;
    } else if (name == "Encoding") {
        bad = bad || !EncodingFromName(value, m.encoding);
    } else if (name == "Delimiter") {
        // The delimiter is stored by name, matched against the same DelimiterName that
        // formatProfile writes.
        const auto* found = std::find_if(std::begin(kCsvDelimiters), std::end(kCsvDelimiters),
                                         [&](char d) { return value == DelimiterName(d); });
        if (found == std::end(kCsvDelimiters))
            bad = true;
        else
            m.delimiter = *found;
    } else if (name == "SkipLines") {
        bad = bad || !readInt(value, 0, kCsvSkipLimit, m.skipLines);
    } else if (name == "HeaderRow") {
        // Only "0" and "1" are valid; any other value marks the profile bad.
        bad = bad || (value != "0" && value != "1");
        m.headerRow = value == "1";
    } else if (name == "Amounts") {
        bad = bad || (value != "OneColumn" && value != "DebitCredit");
        m.debitCredit = value == "DebitCredit";
    } else if (name == "DateColumn") {
        column(m.dateColumn);
    } else if (name == "AmountColumn") {
        column(m.amountColumn);
    } else if (name == "DebitColumn") {
        column(m.debitColumn);
    } else if (name == "CreditColumn") {
        column(m.creditColumn);
    } else if (name == "DirectionColumn") {
        column(m.directionColumn);
    } else if (name == "CheckColumn") {
        column(m.checkColumn);
    } else if (name == "PayeeColumn") {
        column(m.payeeColumn);
    } else if (name == "MemoColumn") {
        column(m.memoColumn);
    } else if (name == "DateOrder") {
        if (value == "MonthFirst")
            m.dateOrder = DateOrder::MonthFirst;
        else if (value == "DayFirst")
            m.dateOrder = DateOrder::DayFirst;
        else if (value == "YearFirst")
            m.dateOrder = DateOrder::YearFirst;
        else if (value == "FromDates")
            m.dateOrder = DateOrder::Unknown;
        else
            bad = true;
    } else if (name == "DecimalMark") {
        if (value == "Point")
            m.decimalMark = DecimalMark::Point;
        else if (value == "Comma")
            m.decimalMark = DecimalMark::Comma;
        else if (value == "FromAmounts")
            m.decimalMark = DecimalMark::Auto;
        else
            bad = true;
    } else {
        // An unknown name returns false so that Parse keeps the line in otherLines.
        return false;
    }
    return true;
}

// A profile needs a key plus the date column and the amount columns of its mode, the same columns
// the mapping form requires before it reads a file.
bool usable(const CsvProfile& p) {
    const CsvMapping& m = p.mapping;
    return !p.key.empty() && m.dateColumn >= 0 &&
           (m.debitCredit ? m.debitColumn >= 0 && m.creditColumn >= 0 : m.amountColumn >= 0);
}

// Every field is written, columns of -1 included, so the block reads back whole; Name only when
// set, and then the lines setField did not understand, in their order.
void formatProfile(const CsvProfile& p, std::string& out) {
    const CsvMapping& m = p.mapping;
    auto line = [&](const char* name, const std::string& value) {
        out += name;
        out += '=';
        out += value;
        out += '\n';
    };
    out += "[Profile]\n";
    line("Key", p.key);
    if (!p.name.empty())
        line("Name", p.name);
    line("Encoding", EncodingName(m.encoding));
    line("Delimiter", DelimiterName(m.delimiter));
    line("SkipLines", std::to_string(m.skipLines));
    line("HeaderRow", m.headerRow ? "1" : "0");
    line("Amounts", m.debitCredit ? "DebitCredit" : "OneColumn");
    line("DateColumn", std::to_string(m.dateColumn));
    line("AmountColumn", std::to_string(m.amountColumn));
    line("DebitColumn", std::to_string(m.debitColumn));
    line("CreditColumn", std::to_string(m.creditColumn));
    line("DirectionColumn", std::to_string(m.directionColumn));
    line("CheckColumn", std::to_string(m.checkColumn));
    line("PayeeColumn", std::to_string(m.payeeColumn));
    line("MemoColumn", std::to_string(m.memoColumn));
    line("DateOrder", orderWord(m.dateOrder));
    line("DecimalMark", markWord(m.decimalMark));
    for (const std::string& other : p.otherLines)
        out += other + '\n';
}

// No line break may get into a value: the file would read back differently.
std::string oneLine(std::string_view text) {
    // Each CR or LF becomes a space, so the text length stays the same.
    std::string out;
    for (char c : text)
        out += (c == '\n' || c == '\r') ? ' ' : c;
    return out;
}

// Holds an exclusive lock on a folder while a save reads, merges and writes, so that two
// copies saving at once take turns instead of one losing what the other wrote.
class FolderLock {
public:
    // Opens the folder, or the current one for an empty path, and retries flock while a signal
    // interrupts it; if the folder cannot be opened, no lock is held.
    explicit FolderLock(const std::string& folder) {
        m_fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock() {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    // Not copyable, so only one object ever closes the descriptor.
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd = -1;
};

// The file as it is on disk; false when it exists but cannot be read as ours.
bool readProfiles(const std::string& path, CsvProfiles::Parsed& parsed) {
    std::string bytes;
    // The read is limited to kProfilesFileLimit bytes.
    switch (ReadRegularFile(path, bytes, kProfilesFileLimit)) {
    case FileReadResult::Read:
        parsed = CsvProfiles::Parse(bytes);
        return true;
    case FileReadResult::CannotOpen:
        parsed = CsvProfiles::Parsed{};
        // A file that exists but cannot be opened makes save refuse rather than replace it.
        return ::access(path.c_str(), F_OK) != 0; // missing is fine, unreadable is not
    // Any other outcome of ReadRegularFile is treated as a file that is not ours to rewrite.
    default:
        return false;
    }
}

} // namespace

// Only the first kKeySample bytes are decoded and only one record after the skipped lines is
// split. Without a header row the key is the cell count and delimiter name, e.g. "columns:5 " and
// the name; with one, it is the header cells cleaned by StatementText and joined by the delimiter,
// or a space for tab. No record gives an empty key.
std::string CsvProfileKey(std::string_view bytes, const CsvMapping& mapping) {
    const std::string text = CsvText(bytes.substr(0, kKeySample), mapping.encoding);
    const CsvSplit split =
        SplitCsv(text, mapping.delimiter, std::clamp(mapping.skipLines, 0, kCsvSkipLimit), 1);
    if (split.records.empty())
        return {};
    const CsvRecord& first = split.records[0];
    if (!mapping.headerRow)
        return "columns:" + std::to_string(first.cells.size()) + " " +
               DelimiterName(mapping.delimiter);
    std::string key = "header:";
    for (std::size_t i = 0; i < first.cells.size(); ++i) {
        if (i > 0)
            key += mapping.delimiter == '\t' ? ' ' : mapping.delimiter;
        key += StatementText(first.cells[i]);
    }
    // Line breaks inside header cells become spaces, so the key fits on one line of the profiles
    // file.
    return oneLine(key);
}

// A line starting with "[" opens a new block and closes the previous one; blank lines are dropped,
// CRs are removed, and lines before the first block form the preamble.
CsvProfiles::Parsed CsvProfiles::Parse(std::string_view text) {
    Parsed parsed;
    std::vector<std::string> block;
    bool inBlock = false;
    auto endBlock = [&]() {
        if (!inBlock)
            return;
        inBlock = false;
        // A block of another kind is kept whole, so Format writes it back.
        if (block.empty() || block[0] != "[Profile]") {
            parsed.rawBlocks.push_back(std::move(block));
            block.clear();
            return;
        }
        CsvProfile profile;
        bool bad = false;
        for (std::size_t i = 1; i < block.size(); ++i) {
            const std::string& line = block[i];
            const std::size_t eq = line.find('=');
            // Lines without "=" or with an unknown name survive in otherLines.
            if (eq == std::string::npos ||
                !setField(profile, trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1)), bad))
                profile.otherLines.push_back(line);
        }
        // A bad or incomplete profile is kept as its raw lines, so a save does not drop it, but
        // find never matches it.
        if (bad || !usable(profile))
            parsed.rawBlocks.push_back(std::move(block));
        else
            parsed.profiles.push_back(std::move(profile));
        block.clear();
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line;
        for (char c : text.substr(pos, end - pos))
            if (c != '\r')
                line += c;
        pos = end + 1;
        // Only a "[" in the first column opens a block; its line is stored trimmed.
        if (!line.empty() && line[0] == '[') {
            endBlock();
            inBlock = true;
            block.push_back(trimmed(line));
            continue;
        }
        if (trimmed(line).empty())
            continue;
        if (inBlock)
            block.push_back(line);
        else
            parsed.preamble.push_back(line);
    }
    // Closes the last block at the end of the text.
    endBlock();
    return parsed;
}

// Profiles are written before raw blocks, so a rewrite can change the order of blocks; a blank
// line goes before each block when anything precedes it.
std::string CsvProfiles::Format(const Parsed& parsed) {
    std::string out;
    for (const std::string& line : parsed.preamble)
        out += line + '\n';
    for (const CsvProfile& profile : parsed.profiles) {
        if (!out.empty())
            out += '\n';
        formatProfile(profile, out);
    }
    for (const std::vector<std::string>& block : parsed.rawBlocks) {
        if (!out.empty())
            out += '\n';
        for (const std::string& line : block)
            out += line + '\n';
    }
    // Like the program's other files, lines end CR LF.
    std::string crlf;
    // Each LF becomes CR LF; Parse drops the CRs, so the text reads back the same.
    for (char c : out) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

// A file that cannot be read leaves the list empty; pending changes are discarded either way.
void CsvProfiles::load(const std::string& configDirectory) {
    Parsed parsed;
    readProfiles(configDirectory + kCsvProfilesFileName, parsed);
    m_profiles = std::move(parsed.profiles);
    m_changed.clear();
}

std::optional<CsvProfile> CsvProfiles::find(std::string_view bytes) const {
    // A header's text says more than a column count: look for one first; the newest wins.
    for (auto it = m_profiles.rbegin(); it != m_profiles.rend(); ++it) {
        if (!it->mapping.headerRow)
            continue;
        // A copy, so that skipLines can be moved to fit this file.
        CsvProfile found = *it;
        if (CsvProfileKey(bytes, found.mapping) == found.key)
            return found;
        const std::string text = CsvText(bytes.substr(0, kKeySample), found.mapping.encoding);
        const CsvSplit split = SplitCsv(text, found.mapping.delimiter, 0, kHeaderSearchRows);
        for (const CsvRecord& record : split.records) {
            found.mapping.skipLines = record.line - 1;
            if (found.mapping.skipLines <= kCsvSkipLimit &&
                CsvProfileKey(bytes, found.mapping) == found.key)
                return found;
        }
    }
    // Column-count profiles are tried only when no header profile matched, newest first; an empty
    // key never matches.
    for (auto it = m_profiles.rbegin(); it != m_profiles.rend(); ++it) {
        if (it->mapping.headerRow)
            continue;
        const std::string key = CsvProfileKey(bytes, it->mapping);
        if (!key.empty() && key == it->key)
            return *it;
    }
    return std::nullopt;
}

// The newest profile with that name wins; profiles without a name are never found.
const CsvProfile* CsvProfiles::findByName(std::string_view name) const {
    for (auto it = m_profiles.rbegin(); it != m_profiles.rend(); ++it)
        if (!it->name.empty() && sameName(it->name, name))
            return &*it;
    return nullptr;
}

namespace {

// A name moves to the profile being put: others with a different key and the same name lose it. A
// profile with the same key is replaced in place, keeping its unknown lines when the new one has
// none; otherwise the profile is appended.
void put(std::vector<CsvProfile>& list, CsvProfile profile) {
    if (!profile.name.empty())
        for (CsvProfile& other : list)
            if (other.key != profile.key && sameName(other.name, profile.name))
                other.name.clear();
    for (CsvProfile& existing : list) {
        if (existing.key == profile.key) {
            // Lines a newer version wrote into it stay with it.
            if (profile.otherLines.empty())
                profile.otherLines = existing.otherLines;
            existing = std::move(profile);
            return;
        }
    }
    list.push_back(std::move(profile));
}

} // namespace

// The key and name are cut to one line; an unusable profile is ignored. m_changed keeps only the
// latest entry per key, for save to merge.
void CsvProfiles::remember(const CsvProfile& profile) {
    CsvProfile clean = profile;
    clean.key = oneLine(clean.key);
    clean.name = oneLine(StatementText(clean.name));
    if (!usable(clean))
        return;
    put(m_profiles, clean);
    std::erase_if(m_changed, [&](const CsvProfile& p) { return p.key == clean.key; });
    m_changed.push_back(clean);
}

// Under the lock the file is read again and only this run's changes are merged, so profiles
// another copy saved since load survive. If the read or the write fails, memory is left as it was
// and the changes wait for a later save.
bool CsvProfiles::save(const std::string& configDirectory) {
    const std::string path = configDirectory + kCsvProfilesFileName;
    FolderLock lock(configDirectory);
    Parsed disk;
    if (!readProfiles(path, disk))
        return false;
    for (const CsvProfile& changed : m_changed)
        put(disk.profiles, changed);
    if (!WriteFileAtomically(path, Format(disk)))
        return false;
    // Memory takes the merged list, including profiles that other copies wrote.
    m_profiles = disk.profiles;
    m_changed.clear();
    return true;
}

} // namespace corvane
