#pragma once

#include <string>
#include <string_view>

namespace corvane {

// Replaces the file at path with bytes, or leaves it exactly as it was: the bytes go to a
// temporary file in the same folder, are flushed to disk, and the temporary file is renamed
// over the target. A link is followed, so the file it names is replaced, not the link.
// Returns false on any failure.
//
// The temporary file is named ".corvane-save-<host>-<pid>-XXXXXX" and locked (flock) while it
// is written. A save first removes what killed saves left in the folder.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// Writes every byte to the descriptor, going on after interrupted or short writes.
bool WriteAll(int fd, std::string_view bytes);

// Removes the temporary files of saves that were killed in folder: one of ours only when no
// process holds its lock and either its process (on this host) is gone or it has not changed
// for an hour. A temporary that another running copy is writing is never touched, nor is
// another user's file. Returns how many were removed.
int RemoveAbandonedSaves(const std::string& folder);

// How the temporary files of process pid on this host begin: ".corvane-save-<host>-<pid>-".
std::string SaveTemporaryStem(long pid);

// The same for the folder of the file at path (a link is followed, as a save follows it).
int RemoveAbandonedSavesBeside(const std::string& path);

} // namespace corvane
