#pragma once

#include "model/age_file.h"
#include "model/dll.h"
#include "model/entry.h"
#include "model/money.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace corvane {

// Whether a typed password opens the encrypted account being read.
using PasswordCheck = std::function<bool(const std::string& typed)>;
// Asks for the password of an encrypted account until check accepts one: 1 then, 0 when the
// user gave up.
using UnlockPrompt = std::function<int(const PasswordCheck& check)>;

// How an encrypted account is opened: its password prompt, and the key. A key given before
// opens the file without asking when it fits (the window's own key, for its recovery file);
// after opening it is the key that opened the file, kept for the saves.
struct AccountUnlock {
    UnlockPrompt prompt;
    std::shared_ptr<const AgeKey> key;
};

enum class DecryptResult { Opened, Cancelled, Failed };

// Decrypts an encrypted account's bytes into plain (the plain account file inside). Failed:
// message says why, in a sentence for the user; plain is then empty.
DecryptResult DecryptAccountBytes(std::string_view bytes, AccountUnlock* unlock, std::string& plain,
                                  std::string& message);

// The account file encrypted under key: inside is the plain file, which `age -d` gives back.
// The plain bytes never leave memory and are wiped.
std::string EncryptedAccountBytes(const DLL<Entry>& entries, Cents startingBalance,
                                  const AgeKey& key);

// How the files written beside an account that hold its data are protected: encrypted with the
// account's key, scrambled line by line for a scrambled account, else plain.
struct AccountSeal {
    std::shared_ptr<const AgeKey> key;
    bool scrambled = false;

    // The bytes as they go to disk.
    std::string seal(std::string plain) const;
    // The bytes as written by any form of seal (a plain file too, as older copies write
    // it). False, with problem set, when they cannot be opened with this seal.
    bool open(std::string_view bytes, std::string& plain, std::string& problem) const;
};

// First line of a scrambled side file; every later line is one line of the plain file.
inline constexpr std::string_view kScrambledSideLine = "corvanep-sealed";

// Which form an account's bytes are in, in words ("encrypted (age, work factor 18)",
// "scrambled", "plain"), read from its first line alone.
std::string AccountFormName(std::string_view bytes);

} // namespace corvane
