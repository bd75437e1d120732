/*
 * Keeps up to three recent account files, most recent first, in m_list, and saves them to
 * "Recent.ini" as alternating title and path lines. Load fills the list and forgets earlier
 * changes. EnterFile and RemoveEntry edit the list and keep m_entered and m_removed in step, so
 * that MergeRecentFiles can lay this copy's changes over a file another copy wrote since. assign
 * can then install the merged list. Write saves the list atomically and empties it only when the
 * file was written.
 */
#include "program/recent_files.h"

#include "model/atomic_file.h"
#include "model/text_stream.h"

#include <algorithm>

namespace corvane {

namespace {

// The limits come from the record fields' own capacities, so any line that passes readField fits
// its field.
constexpr std::size_t kTitleLimit = decltype(Recent::title)::capacity;
constexpr std::size_t kPathLimit = decltype(Recent::path)::capacity;

// A line that is over its limit or that the file ends inside of ends the load.
bool readField(TextReader& reader, std::string& line, std::size_t limit) {
    bool terminated = false;
    // Asking for one byte more than the limit lets an over-long line show up as too long rather
    // than come back cut to fit. A false terminated flag means the file ended inside the line.
    return reader.readLine(line, limit + 1, &terminated) && terminated && line.size() <= limit;
}

// "Recent.ini" holds one text per line and is read back dropping CR and stopping at 0x1A, so a
// text with any of these bytes cannot be stored faithfully.
bool storable(std::string_view text) {
    return text.find_first_of("\n\r\x1a") == text.npos;
}

} // namespace

void RecentFiles::Load(const std::string& configDirectory) {
    // The entered and removed paths describe changes since this load, so they start again here.
    m_list.clear();
    m_entered.clear();
    m_removed.clear();
    std::string bytes;
    if (!ReadWholeFile(configDirectory + kRecentFileName, bytes))
        return;
    TextReader reader(std::move(bytes));
    std::string title;
    std::string path;
    // Only three records ever get menu items, so a longer hand-made list is cut here.
    while (!reader.atEnd() && m_list.count() < kMaxRecentFiles) {
        // The title is read before the path; if either one fails, the half-read record is dropped.
        if (!readField(reader, title, kTitleLimit) || !readField(reader, path, kPathLimit))
            break;
        m_list.Insert(m_list.count(), Recent{std::string_view(title), std::string_view(path)});
    }
}

// A skipped record drops both of its lines, so the later titles and paths still alternate.
std::string RecentFileText(const std::vector<Recent>& records) {
    std::string text;
    for (const Recent& record : records) {
        if (!storable(record.title.view()) || !storable(record.path.view()))
            continue;
        text += record.title.view();
        text += '\n';
        text += record.path.view();
        text += '\n';
    }
    return text;
}

std::vector<Recent> MergeRecentFiles(const std::vector<Recent>& mine,
                                     const std::vector<std::string>& entered,
                                     const std::vector<std::string>& removed,
                                     const std::vector<Recent>& disk) {
    auto contains = [](const std::vector<std::string>& paths, std::string_view path) {
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    };
    std::vector<Recent> out;
    // Seeding taken with the removed paths keeps them out of every pass below. Each path that is
    // added joins taken, so a second copy of it is dropped. Example: mine [A,B,C], entered [B],
    // removed [D], disk [D,E,A] gives B, then E and A from disk; C then meets the limit of three.
    std::vector<std::string> taken = removed;
    auto add = [&](const Recent& record) {
        if (out.size() < kMaxRecentFiles && !contains(taken, record.path.view())) {
            out.push_back(record);
            taken.push_back(record.path.str());
        }
    };
    // The first pass follows mine's order, not entered's, so the entered files stay most recent
    // first.
    for (const Recent& record : mine)
        if (contains(entered, record.path.view()))
            add(record);
    for (const Recent& record : disk)
        add(record);
    for (const Recent& record : mine)
        add(record);
    return out;
}

bool RecentFiles::Write(const std::string& configDirectory) {
    TextWriter writer;
    writer.write(RecentFileText(records()));
    // The list is left untouched when the write fails.
    if (!WriteFileAtomically(configDirectory + kRecentFileName, writer.bytes()))
        return false;
    while (m_list.count() > 0)
        m_list.Remove(1);
    return true;
}

bool RecentFiles::EnterFile(std::string_view title, std::string_view path) {
    // A cut path would name another file.
    if (path.size() > kPathLimit || path.find('\0') != path.npos)
        return false;
    // Linux file names are case-sensitive: "home.cor" and "Home.cor" are two files.
    auto samePath = [&](std::int32_t k) { return m_list.Get(k).path.view() == path; };

    std::int32_t n = m_list.count();
    // Already at the front: the list and its stored title stay as they are; the path is only noted
    // as entered.
    if (n >= 1 && samePath(1)) {
        if (std::find(m_entered.begin(), m_entered.end(), path) == m_entered.end())
            m_entered.emplace_back(path);
        return true;
    }
    // Only positions 2 and 3 can still hold the path once the front has been checked. RemoveEntry
    // also records it as removed, which the erase below undoes.
    if (n > 1 && samePath(2)) {
        RemoveEntry(2);
        --n;
    }
    if (n > 2 && samePath(3)) {
        RemoveEntry(3);
        --n;
    }
    m_list.Insert(0, Recent{title, path});
    // Erasing first keeps each path once in m_entered, with the latest entry last.
    std::erase(m_entered, path);
    m_entered.emplace_back(path);
    std::erase(m_removed, path);
    // The front insert can make four records; the oldest one goes.
    while (m_list.count() > kMaxRecentFiles)
        m_list.Remove(m_list.count());
    return true;
}

void RecentFiles::RemoveEntry(int k) {
    if (k < 1 || k > m_list.count())
        return;
    // The path is copied out before Remove, because the record is gone afterwards.
    const std::string path = m_list.Get(k).path.str();
    m_list.Remove(k);
    std::erase(m_entered, path);
    if (std::find(m_removed.begin(), m_removed.end(), path) == m_removed.end())
        m_removed.push_back(path);
}

std::optional<Recent> RecentFiles::GetRecord(int position) {
    if (position < 1 || position > m_list.count())
        return std::nullopt;
    return m_list.Get(position);
}

std::vector<Recent> RecentFiles::records() {
    std::vector<Recent> out;
    for (std::int32_t p = 1; p <= m_list.count(); ++p)
        out.push_back(m_list.Get(p));
    return out;
}

// Records beyond the third are ignored, and the change history is cleared as it is in Load.
void RecentFiles::assign(const std::vector<Recent>& records) {
    m_list.clear();
    m_entered.clear();
    m_removed.clear();
    for (const Recent& record : records)
        if (m_list.count() < kMaxRecentFiles)
            m_list.Insert(m_list.count(), record);
}

std::vector<std::string> RecentFiles::paths() {
    std::vector<std::string> out;
    for (std::int32_t p = 1; p <= m_list.count(); ++p)
        out.push_back(m_list.Get(p).path.str());
    return out;
}

} // namespace corvane
