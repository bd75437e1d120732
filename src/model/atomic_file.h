#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// What a save gives the file it writes: the owner, group and permission bits of the file it
// replaces. An account remembers them when it is read, so that a file removed from outside
// meanwhile comes back as it was; a file never seen (a new account) is its owner's alone.
struct FileAttributes {
    bool known = false; // seen on a file: its owner and group are to be kept too
    std::uint32_t mode = 0600;
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
};

// The attributes of the file at path now (links followed); known is false when there is none.
FileAttributes AttributesOf(const std::string& path);

struct AtomicSave {
    bool written = false;
    // False when the owner or the group of the file could not be kept (only root may give a
    // file away, and a user only a group of their own): the file was written all the same and
    // now has the owner and group below.
    bool ownerKept = true;
    FileAttributes wanted; // what the file had, or was to have
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
};

// Replaces the file at path with bytes, or leaves it exactly as it was: the bytes go to a
// temporary file in the same folder, are flushed to disk, and the temporary file is renamed
// over the target. A link is followed, so the file it names is replaced, not the link; a link
// whose target is missing gets its target created. The file keeps the owner, group and mode
// it had (best effort for the owner and group: see AtomicSave); a file that is not there gets
// those of absent. A device, pipe or folder is never replaced. The renaming gives the path a
// new file: other hard links to the old one keep the old content.
//
// The temporary file is named ".corvane-save-<host>-<pid>-XXXXXX" and locked (flock) while it
// is written. A save first removes what killed saves left in the folder.
AtomicSave WriteFileAtomically(const std::string& path, std::string_view bytes,
                               const FileAttributes& absent);
// The same, calling beforeReplace with the file's path when an existing file is about to be
// replaced: once the new bytes are on disk, just before the rename (where versions are kept).
using BeforeReplace = std::function<void(const std::string& target)>;
AtomicSave WriteFileAtomically(const std::string& path, std::string_view bytes,
                               const FileAttributes& absent, const BeforeReplace& beforeReplace);
// The same for the program's own files: a new one gets the mode the umask gives. False on any
// failure.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// Writes every byte to the descriptor, going on after interrupted or short writes.
bool WriteAll(int fd, std::string_view bytes);

// Removes the temporary files of saves that were killed in folder. Only names exactly as a
// save makes them are looked at, and only our own ordinary files that no process holds locked:
// one whose process runs on this host is kept however old it is; one whose process is gone
// goes at once; one of another host (or of an older build, whose names have no process) goes
// once it has not changed for an hour. Returns how many were removed.
int RemoveAbandonedSaves(const std::string& folder);

// How the temporary files of process pid on this host begin: ".corvane-save-<host>-<pid>-".
std::string SaveTemporaryStem(long pid);

// What the name of a save's temporary file says: the host and process that made it. pid is 0
// for an older build's name (".corvane-save-XXXXXX"), which says neither. Nothing for a name
// a save does not make.
struct SaveTemporaryName {
    std::string host;
    long pid = 0;
};
std::optional<SaveTemporaryName> ParseSaveTemporaryName(std::string_view name);

// RemoveAbandonedSaves for the folder of the file at path (a link is followed, as a save
// follows it).
int RemoveAbandonedSavesBeside(const std::string& path);

} // namespace corvane
