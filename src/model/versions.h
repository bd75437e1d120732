#pragma once

#include "model/atomic_file.h"
#include "model/dll.h"
#include "model/entry.h"
#include "model/money.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Every save keeps the file it replaces in a folder beside the account ("NAME.cor versions"),
// under a name that says when and why: "2026-12-13_20-15-03_save.cor", "_2" before ".cor" when
// two were kept in one second. A version is never changed or renamed; beside it may stand its
// list of imported lines ("<id>.imports"), a hidden summary of what it holds (not for a
// protected account) and a hidden pin.

enum class VersionReason { Save, BeforeImport, BeforePurge, BeforeRestore, BeforePasswordChange };

// The word in the file name ("save", "before-import", ...) and the words the user reads ("save",
// "before an import", ...).
std::string_view ReasonWord(VersionReason reason);
std::string_view ReasonText(VersionReason reason);

struct VersionSettings {
    bool enabled = true;
    std::string folder; // empty: beside each account; else the versions folders go here
    bool operator==(const VersionSettings&) const = default;
};

inline constexpr const char* kVersionSettingsFileName = "Versions.ini";
// From configDirectory (ending in "/"); a missing or damaged file gives the defaults.
VersionSettings LoadVersionSettings(const std::string& configDirectory);
bool SaveVersionSettings(const std::string& configDirectory, const VersionSettings& settings);

// The folder that holds the versions of the account at accountPath (a link followed).
std::string VersionsFolder(const std::string& accountPath, const VersionSettings& settings);
// Whether path is a file inside a versions folder: such a file never gets versions of its own.
bool InVersionsFolder(const std::string& path);

struct VersionName {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    VersionReason reason = VersionReason::Save;
    int sequence = 1; // 2 and on when several were kept in one second
};
std::string FormatVersionName(const VersionName& name);
// Nothing for a name the program does not make.
std::optional<VersionName> ParseVersionName(std::string_view id);

// What the list shows of a version without reading it.
struct VersionSummary {
    std::int64_t entries = 0;
    Cents balance = 0;
    Cents cleared = 0;
    std::uint64_t digest = 0; // of the file's bytes; 0 when not worked out
    bool operator==(const VersionSummary&) const = default;
};
// fileBytes, when given, is digested too; a save leaves it out (a pass over every byte).
VersionSummary SummarizeAccount(const DLL<Entry>& entries, Cents startingBalance,
                                std::string_view fileBytes = {});

struct VersionRecord {
    std::string id; // the file name
    std::string path;
    VersionName name;
    std::int64_t when = 0; // local time of the name, as seconds since the epoch
    std::optional<VersionSummary> summary;
    bool pinned = false;
    bool hasImports = false;
    bool readsAsAccount = false;
    std::int64_t bytes = 0;
    std::uint64_t device = 0, inode = 0;
};

// The versions in folder, newest first.
std::vector<VersionRecord> ListVersions(const std::string& folder);

// What a save asks of versions, and what came of it.
struct VersionKeeping {
    VersionSettings settings;
    VersionReason reason = VersionReason::Save;
    // What the bytes being saved hold; nothing for a protected account, whose versions keep
    // nothing in the clear.
    std::optional<VersionSummary> saved;

    std::string keptId;  // the version kept, if any
    std::string problem; // why none could be kept (the save went on)
    bool pruningHeld = false;
    std::int64_t newest = 0, largest = 0; // what held the pruning
    bool heldByBytes = false;
};

// WriteFileAtomically, keeping the file it replaces (and its list of imported lines) as a
// version just before the rename, then thinning out old versions. A version that cannot be
// kept never stops the save: keeping.problem says why.
AtomicSave SaveKeepingVersion(const std::string& path, std::string_view bytes,
                              const FileAttributes& absent, VersionKeeping& keeping);

// Keeps bytes (and sideBytes as its list of imported lines, when given) as a version of the
// account at accountPath: the state before a restore, which may never have been saved. The id
// kept, or empty with problem set.
std::string KeepBytesAsVersion(const std::string& accountPath, const VersionSettings& settings,
                               VersionReason reason, std::string_view bytes,
                               const std::optional<std::string>& sideBytes,
                               const std::optional<VersionSummary>& summary, std::string& problem);

// A version's bytes, or of its list of imported lines (imports); nothing when id is not a
// version's name or the file cannot be read.
std::optional<std::string> ReadVersion(const std::string& folder, const std::string& id,
                                       bool imports = false);

bool SetVersionPinned(const std::string& folder, const std::string& id, bool pinned);

// A summary found by reading a version (a protected one, once its password is known), kept
// beside it so that the list need not read it again.
void RememberVersionSummary(const std::string& folder, const std::string& id,
                            const VersionSummary& summary);

// The message for a save whose version could not be kept, and for pruning held back.
std::string VersionProblemMessage(const std::string& shownName, const VersionKeeping& keeping);
std::string PruningHeldMessage(const std::string& shownName, const VersionKeeping& keeping);

} // namespace corvane
