#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace corvane {

// Files encrypted with a passphrase in the age format (version 1), so that the `age` tool
// opens them with the same password. Built on libsodium: scrypt for the password,
// ChaCha20-Poly1305 for the file key and the payload, HMAC-SHA256 for the header and HKDF.

inline constexpr std::string_view kAgeFirstLine = "age-encryption.org/v1";
// What new files are written with: age's own default (about a second, 256 MiB).
inline constexpr int kAgeWorkFactor = 18;
// The most a file may ask for: 2^20 takes about four seconds and 1 GiB; a file asking for
// more would make the program spend minutes and gigabytes before the password is known to be
// wrong.
inline constexpr int kAgeMaxWorkFactor = 20;

// True when the bytes start with age's first line.
bool IsAgeFile(std::string_view bytes);

// The key scrypt derives from a password with one salt and work factor. It is what a window
// keeps between saves instead of the password: each save wraps a new random file key with it.
// Locked in memory and wiped when destroyed. While any key lives, and after, the process
// makes no core dump and other processes of the user cannot read its memory.
class AgeKey {
public:
    static constexpr std::size_t kBytes = 32;
    static constexpr std::size_t kSaltBytes = 16;
    using Salt = std::array<std::uint8_t, kSaltBytes>;

    // A new random salt; nullptr when libsodium cannot start or the memory is not there.
    static std::shared_ptr<const AgeKey> Derive(std::string_view password,
                                                int workFactor = kAgeWorkFactor);
    static std::shared_ptr<const AgeKey> Derive(std::string_view password, const Salt& salt,
                                                int workFactor);

    AgeKey(const AgeKey&) = delete;
    AgeKey& operator=(const AgeKey&) = delete;
    ~AgeKey();

    const Salt& salt() const { return m_salt; }
    int workFactor() const { return m_workFactor; }
    const std::uint8_t* bytes() const { return m_key.data(); }

    struct Private;
    AgeKey(const Private&, const Salt& salt, int workFactor);

private:
    std::array<std::uint8_t, kBytes> m_key{};
    Salt m_salt{};
    int m_workFactor = 0;
};

// Encrypts the bytes under the key, with a new random file key and payload nonce. Empty when
// libsodium cannot start.
std::string AgeEncrypt(std::string_view plain, const AgeKey& key);

// What reading an age file found, in the order it is checked.
enum class AgeStatus {
    Opened,
    NotAge,         // the first line is not age's
    DamagedHeader,  // the header does not follow the format
    NotPassphrase,  // encrypted for age keys, not a password
    WorkTooHigh,    // a work factor above kAgeMaxWorkFactor
    WrongPassword,  // the password does not unwrap the file key
    HeaderChanged,  // the file key unwraps but the header's MAC does not match
    DamagedPayload, // a chunk does not decrypt: changed, cut short or extended
};

// The header of a passphrase file, read without the password.
struct AgeHeader {
    AgeKey::Salt salt{};
    int workFactor = 0;
    std::array<std::uint8_t, 32> wrappedKey{}; // the file key and its tag
    std::array<std::uint8_t, 32> mac{};
    std::size_t macCovers = 0; // bytes of the file the MAC covers (up to "---")
    std::size_t payloadAt = 0; // where the payload nonce starts
};

// Reads the header; Opened when it is a passphrase header the program accepts.
AgeStatus ReadAgeHeader(std::string_view file, AgeHeader& header);

// Whether the key opens this header (the salt and work factor are the key's own and the file
// key unwraps).
bool KeyFitsHeader(const AgeHeader& header, const AgeKey& key);

// Decrypts a whole file whose header was read, with a key that fits it. plain holds the whole
// payload only when Opened; otherwise it is empty (and was wiped).
AgeStatus AgeDecrypt(std::string_view file, const AgeHeader& header, const AgeKey& key,
                     std::string& plain);

// The sentence a user reads for a status other than Opened and WrongPassword.
std::string AgeStatusMessage(AgeStatus status, const AgeHeader& header);

// Overwrites the text's bytes before it is let go.
void WipeText(std::string& text);

} // namespace corvane
