#pragma once

#include "program/program_settings.h"
#include "program/recent_files.h"
#include "reminders/reminder.h"

#include <string>
#include <vector>

namespace corvane {

struct Program;

// What this copy of the program read of the program-wide files, so that at exit it writes only
// what it changed itself. Several copies run in one data folder (the launcher starts every copy
// there); each used to write back everything it had read at start, so the copy that ended last
// undid whatever the others had added, deleted or set meanwhile. Now each writes its own changes
// into the files as they are then, under a short lock: the least surprising outcome is that
// whatever any copy did is kept, and nothing a copy did not touch is written by it.
struct ProgramFilesBase {
    ProgramSettings settings;
    std::vector<std::string> comments;
    bool remindersRead = false;
    std::vector<Reminders> reminders;
};

// The lock file in the data folder that the copies take, briefly, around reading and writing
// the program-wide files; it is left in place (removing it would let two copies lock two files).
inline constexpr const char* kProgramFilesLockName = ".corvane-program-files.lock";

// Holds that lock for as long as it lives. Taking it waits a few seconds at most; after that (or
// in a folder where no lock can be made) it goes on without, as a copy alone would.
class ProgramFilesLock {
public:
    explicit ProgramFilesLock(const std::string& configDirectory);
    ~ProgramFilesLock();
    ProgramFilesLock(const ProgramFilesLock&) = delete;
    ProgramFilesLock& operator=(const ProgramFilesLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// At the frame's creation: the settings with the comments, and the recent files.
void LoadProgramFiles(Program& program);
// In the start-up sequence: the reminders.
void LoadProgramReminders(Program& program);

// The settings a copy writes: each one this copy changed since it read them, the file's value
// for every other.
ProgramSettings MergeSettings(const ProgramSettings& base, const ProgramSettings& mine,
                              const ProgramSettings& disk);
// The comments a copy writes: this copy's list in its order, less what another copy deleted,
// then what another copy added; a comment this copy deleted stays deleted. When only one side
// changed the list, that side's list is taken as it is (its order too), and when this copy only
// deleted comments, the file's list less those.
std::vector<std::string> MergeComments(const std::vector<std::string>& base,
                                       const std::vector<std::string>& mine,
                                       const std::vector<std::string>& disk);

// At exit (and before the program is ended by a signal): writes this copy's changes of the
// settings, comments, reminders and recent files into the files as they are now, each file
// atomically and only when something of it changed (or the file is not there yet). The program
// then holds what was written, and counts it as read. False when a file could not be written
// (it then stays as it was, and nothing is shown, as before).
bool SaveProgramFiles(Program& program);

} // namespace corvane
