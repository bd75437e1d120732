/*
 * Loads and saves the program-wide files (settings with comments, reminders, recent files) that
 * several running copies share in one folder. Loading takes the lock, reads the files into the
 * Program and records what was read in filesBase. Saving takes the lock again, rereads each file,
 * merges the base, this copy's values and the file's values, writes a file only when the merge
 * differs from it or it is missing, and on success makes both the program and the base hold what
 * was written. Until LoadProgramReminders has run, saving leaves the reminders as the file has
 * them.
 */
#include "program/program_files.h"

#include "model/atomic_file.h"
#include "model/text_stream.h"
#include "program/program.h"
#include "reminders/reminder_file.h"
#include "reminders/reminder_merge.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace corvane {

namespace {

// stat follows links, so a dangling link counts as missing and the file is written anew.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::vector<std::string> Texts(const CommentList& comments) {
    return comments.texts();
}

void SetTexts(CommentList& comments, const std::vector<std::string>& texts) {
    comments.clear();
    for (const std::string& text : texts)
        comments.Append(text);
}

// Both lists are emptied; only the reminder list is refilled, appended one by one so the given
// order is kept.
void SetReminders(ReminderStore& store, const std::vector<Reminders>& reminders) {
    store.reminderList.clear();
    store.dueList.clear();
    for (const Reminders& r : reminders)
        store.reminderList.Insert(store.reminderList.count(), r);
}

// Whether every text of part appears in whole in the same order (others may lie between).
bool IsSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    // Greedy match: part {a,c} in whole {a,b,c} gives true, part {c,a} gives false. An empty part
    // is always a subsequence.
    std::size_t i = 0;
    for (const std::string& t : whole)
        if (i < part.size() && part[i] == t)
            ++i;
    return i == part.size();
}

// A value this copy left at its base takes the file's value; one it changed wins, even when the
// file changed too. Base 1, mine 1, disk 2 gives 2; base 1, mine 3, disk 2 gives 3.
template <typename T> T Pick(const T& base, const T& mine, const T& disk) {
    return mine == base ? disk : mine;
}

} // namespace

ProgramFilesLock::ProgramFilesLock(const std::string& configDirectory) {
    const std::string path = configDirectory + kProgramFilesLockName;
    // O_NOFOLLOW makes a link at the lock path fail the open; a failed open leaves m_fd at -1, so
    // the callers go on without the lock.
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return;
    // The others hold it for a read and a write of three small files: a few seconds is ample.
    for (int attempt = 0; attempt < 250; ++attempt) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return;
        // Any other error means waiting will not help, so trying stops at once.
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(m_fd);
    m_fd = -1;
}

ProgramFilesLock::~ProgramFilesLock() {
    if (m_fd >= 0)
        ::close(m_fd); // the flock goes with the descriptor
}

void LoadProgramFiles(Program& program) {
    ProgramFilesLock lock(program.configDirectory);
    LoadSettings(program.configDirectory, program.settings, program.comments);
    program.recentFiles.Load(program.configDirectory);
    // The base is a copy of what was read, so a later save can tell this copy's changes from those
    // of other copies.
    program.filesBase.settings = program.settings;
    program.filesBase.comments = Texts(program.comments);
}

void LoadProgramReminders(Program& program) {
    ProgramFilesLock lock(program.configDirectory);
    LoadReminders(program.configDirectory, program.reminders);
    // Marks the reminders as read, which is what lets SaveProgramFiles merge this copy's reminders
    // instead of keeping the file's.
    program.filesBase.remindersRead = true;
    program.filesBase.reminders = StoredReminders(program.reminders);
}

// Each field is picked on its own, and each default-cleared type separately, so two copies
// changing different settings both keep their change.
ProgramSettings MergeSettings(const ProgramSettings& base, const ProgramSettings& mine,
                              const ProgramSettings& disk) {
    ProgramSettings out;
    out.printGrayBackground =
        Pick(base.printGrayBackground, mine.printGrayBackground, disk.printGrayBackground);
    out.printHeadingInformation = Pick(base.printHeadingInformation, mine.printHeadingInformation,
                                       disk.printHeadingInformation);
    out.printBlueColumnHeadings = Pick(base.printBlueColumnHeadings, mine.printBlueColumnHeadings,
                                       disk.printBlueColumnHeadings);
    out.chronologicalDisplay =
        Pick(base.chronologicalDisplay, mine.chronologicalDisplay, disk.chronologicalDisplay);
    out.headingColour = Pick(base.headingColour, mine.headingColour, disk.headingColour);
    for (TransactionType type : kDefaultClearedTypes)
        out.defaultCleared.set(type, Pick(base.defaultCleared[type], mine.defaultCleared[type],
                                          disk.defaultCleared[type]));
    return out;
}

std::vector<std::string> MergeComments(const std::vector<std::string>& base,
                                       const std::vector<std::string>& mine,
                                       const std::vector<std::string>& disk) {
    // One side unchanged: the other side's list is taken whole, its order included.
    if (mine == base)
        return disk;
    if (disk == base)
        return mine;
    // Only deleted here (the usual change of Customize Comments): the file's list, in its order,
    // less those.
    if (IsSubsequence(mine, base)) {
        std::map<std::string, long> deleted;
        for (const std::string& t : base)
            ++deleted[t];
        for (const std::string& t : mine)
            --deleted[t];
        std::vector<std::string> out;
        for (const std::string& t : disk) {
            if (deleted[t] > 0)
                --deleted[t];
            else
                out.push_back(t);
        }
        return out;
    }
    // Counted per text, as the list may hold a text twice: this copy's count, with what the
    // other copies added or deleted since added or taken off.
    std::map<std::string, long> want;
    for (const std::string& t : mine)
        ++want[t];
    for (const std::string& t : disk)
        ++want[t];
    for (const std::string& t : base)
        --want[t];
    std::vector<std::string> out;
    for (const std::vector<std::string>* list : {&mine, &disk})
        for (const std::string& t : *list)
            if (want[t] > 0) {
                out.push_back(t);
                --want[t];
            }
    return out;
}

// All three files are handled under one lock; each block runs even when an earlier one failed, and
// ok is false if any write failed.
bool SaveProgramFiles(Program& program) {
    const std::string& dir = program.configDirectory;
    ProgramFilesBase& base = program.filesBase;
    ProgramFilesLock lock(dir);
    bool ok = true;

    // The settings and comments share one file.
    {
        ProgramSettings disk;
        CommentList diskComments;
        LoadSettings(dir, disk, diskComments);
        const ProgramSettings settings = MergeSettings(base.settings, program.settings, disk);
        const std::vector<std::string> mine = Texts(program.comments);
        const std::vector<std::string> comments =
            MergeComments(base.comments, mine, Texts(diskComments));
        bool written = true;
        // The comparison is with the file as read now, so nothing is written when the merge
        // changes nothing and the file exists.
        if (settings != disk || comments != Texts(diskComments) ||
            !Exists(dir + kSettingsFileName)) {
            CommentList merged;
            SetTexts(merged, comments);
            TextWriter writer;
            writer.write(SettingsFileText(settings, merged));
            written = WriteFileAtomically(dir + kSettingsFileName, writer.bytes());
        }
        // Not written: this copy's changes stay changes, to be tried again.
        if (written) {
            program.settings = settings;
            SetTexts(program.comments, comments);
            base.settings = settings;
            base.comments = comments;
        }
        ok = ok && written;
    }

    {
        ReminderStore disk;
        LoadReminders(dir, disk);
        const std::vector<Reminders> onDisk = StoredReminders(disk);
        // A copy that never got to read them changed none.
        const std::vector<Reminders> mine =
            base.remindersRead ? StoredReminders(program.reminders) : onDisk;
        const std::vector<Reminders> merged =
            base.remindersRead ? MergeReminders(base.reminders, mine, onDisk) : onDisk;
        bool written = true;
        if (merged != onDisk || !Exists(dir + kReminderFileName)) {
            ReminderStore out;
            // The flag is taken from the file, not from this copy, both in what is written and in
            // what the program holds afterwards.
            out.flag = disk.flag;
            SetReminders(out, merged);
            written = SaveReminders(dir, out);
        }
        if (written) {
            program.reminders.flag = disk.flag;
            SetReminders(program.reminders, merged);
            base.remindersRead = true;
            base.reminders = merged;
        }
        ok = ok && written;
    }

    {
        RecentFiles disk;
        disk.Load(dir);
        const std::vector<Recent> onDisk = disk.records();
        RecentFiles& recent = program.recentFiles;
        // Recent files keep no base; this copy's changes are its entered and removed lists, and
        // with both empty the file's list is taken unchanged.
        const bool changed = !recent.entered().empty() || !recent.removed().empty();
        const std::vector<Recent> merged =
            changed ? MergeRecentFiles(recent.records(), recent.entered(), recent.removed(), onDisk)
                    : onDisk;
        // Only path and title are compared; records equal in both are treated as unchanged.
        auto same = [](const std::vector<Recent>& a, const std::vector<Recent>& b) {
            if (a.size() != b.size())
                return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (a[i].path != b[i].path || a[i].title != b[i].title)
                    return false;
            return true;
        };
        bool written = true;
        if (!same(merged, onDisk) || !Exists(dir + kRecentFileName)) {
            TextWriter writer;
            writer.write(RecentFileText(merged));
            written = WriteFileAtomically(dir + kRecentFileName, writer.bytes());
        }
        if (written)
            recent.assign(merged);
        ok = ok && written;
    }
    return ok;
}

} // namespace corvane
