#pragma once

#include "model/dll.h"
#include "model/entry.h"
#include "model/money.h"
#include "model/sort.h"

#include <functional>
#include <random>
#include <string>
#include <string_view>

namespace corvane {

class Host;
struct AccountUnlock;

// Longest line the reader keeps; the rest of a longer line is skipped.
inline constexpr std::size_t kAccountLineKeep = 149;
// Longest password a password line holds: its length, a space and the password fill the 149
// characters the reader keeps.
inline constexpr std::size_t kStoredPasswordLimit = 145;

// The account's entry line: check number, month, day, year, comment length, comment,
// Cleared/UnCleared, type keyword and amount, separated by single spaces.
std::string EntryLine(const Entry& e);
// Parses an entry line, cutting every field to its width; selected is 0.
Entry ParseEntryLine(std::string_view line);
// The same into an entry that exists already: every field is set.
void ParseEntryLine(std::string_view line, Entry& e);

// The whole file as it goes to disk. pad makes the padding of protected lines repeatable;
// without it the padding is random (the reader ignores it either way). Nothing is written that
// would read back differently: entry lines are written as StorableEntry gives them, and a
// password loses any control character and is cut to kStoredPasswordLimit.
std::string AccountFileBytes(const DLL<Entry>& entries, Cents startingBalance,
                             const std::string& password, int hasPassword,
                             std::minstd_rand* pad = nullptr);

// Writes the account atomically. Returns 1 when written, 0 when not (the old file is then
// unchanged).
int WriteAccountFile(const std::string& path, const DLL<Entry>& entries, Cents startingBalance,
                     const std::string& password, int hasPassword, std::minstd_rand* pad = nullptr);

// Asks the user for the password of a protected file; 1 when the stored one was typed.
using PasswordPrompt = std::function<int(const std::string& storedPassword)>;

// Reads an account: entries are inserted at the front of the list, so they come out in
// reverse file order until the caller sorts them. Returns 1 when read; 0 when the file could
// not be read or is not an account file (after "Error Reading File", or a plainer message for
// a folder, a device or a huge file), or when the password was not confirmed (the password
// text is then empty). When lines had to be left out, a warning says how many before the
// account can be saved over them. An encrypted file (first line age's) is asked for through
// unlock, which then holds the key that opened it; hasPassword is 1 and the password empty.
// Without unlock, or when it cannot be decrypted, it is refused with a message saying why.
int ReadAccountFile(Host& host, const std::string& path, DLL<Entry>& entries,
                    Cents& startingBalance, std::string& password, int& hasPassword,
                    const PasswordPrompt& prompt, AccountUnlock* unlock = nullptr);

// ReadAccountFile, then the entries in chronological order (SortTheEntries): the entries are
// appended in file order instead, and a file in that order already, as a save writes it,
// needs no sort.
int ReadAccountChronologically(Host& host, const std::string& path, DLL<Entry>& entries,
                               Cents& startingBalance, std::string& password, int& hasPassword,
                               const PasswordPrompt& prompt, AccountUnlock* unlock = nullptr);

// What reading left out: lines that could not be read (a damaged protected line, a last
// line cut short, an amount that is not all digits, a password or balance line that is not
// whole). Blank lines do not count.
struct AccountReadReport {
    std::int32_t unreadLines = 0;
};

// The same reading on bytes already in memory; no message is shown. Returns 1 when read, 0
// when the bytes are not an account, -1 when the password was not confirmed. Every entry
// that can be read is kept; report, when given, says how many lines could not be.
int ParseAccountBytes(std::string bytes, DLL<Entry>& entries, Cents& startingBalance,
                      std::string& password, int& hasPassword, const PasswordPrompt& prompt,
                      AccountReadReport* report = nullptr);

// ReadAccountChronologically's reading on bytes already in memory (what opening does once
// the file is read); no message is shown. Returns as ParseAccountBytes.
int ParseAccountBytesChronologically(std::string_view bytes, DLL<Entry>& entries,
                                     Cents& startingBalance, std::string& password,
                                     int& hasPassword, const PasswordPrompt& prompt,
                                     AccountReadReport* report = nullptr);

// The warning shown after an account was opened with lines left out.
std::string UnreadLinesMessage(std::int32_t unreadLines);

} // namespace corvane
