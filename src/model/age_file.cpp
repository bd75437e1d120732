/*
 * Encrypts and decrypts whole account files in age's password format using libsodium: a
 * scrypt-derived AgeKey wraps a random 16-byte file key, an HMAC of the header text binds the
 * header to that file key, and the payload follows as 64 KiB ChaCha20-Poly1305 chunks under a key
 * made by HKDF from the file key and a random 16-byte nonce. ReadAgeHeader parses and checks the
 * header first, so a caller learns the salt and work factor before deriving any key; AgeDecrypt
 * then needs that header, the file and a key derived with the same salt and work factor. Key bytes
 * are wiped when their holders go, and plain text is wiped on every failure.
 */
#include "model/age_file.h"

#include <sodium.h>
#include <sys/prctl.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace corvane {

namespace {

// Each full chunk seals this much plain text and grows by one kTag, so it takes 65552 bytes in the
// file.
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kTag = crypto_aead_chacha20poly1305_ietf_ABYTES;
constexpr std::size_t kFileKeyBytes = 16;
constexpr std::size_t kPayloadNonceBytes = 16;
// Header stanza bodies are wrapped at this many base64 characters per line.
constexpr std::size_t kColumns = 64;
constexpr std::string_view kScryptLabel = "age-encryption.org/v1/scrypt";

bool SodiumReady() {
    return sodium_init() >= 0;
}

// A key or file key on the stack, wiped however the function leaves.
template <std::size_t N> struct Secret {
    std::array<std::uint8_t, N> bytes{};
    Secret() = default;
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    ~Secret() { sodium_memzero(bytes.data(), bytes.size()); }
    std::uint8_t* data() { return bytes.data(); }
    const std::uint8_t* data() const { return bytes.data(); }
};

// sodium_base64_encoded_len counts the terminating NUL, so the string is cut back to the
// characters actually written.
std::string Base64(const std::uint8_t* bytes, std::size_t n) {
    const int variant = sodium_base64_VARIANT_ORIGINAL_NO_PADDING;
    std::string text(sodium_base64_encoded_len(n, variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, n, variant);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Canonical unpadded base64 of exactly `size` bytes.
bool FromBase64(std::string_view text, std::uint8_t* out, std::size_t size) {
    // Unpadded base64 of n bytes has exactly ceil(4n/3) characters: 16 bytes give (64+2)/3 = 22,
    // and 32 bytes give 130/3 = 43.
    if (text.size() != (size * 4 + 2) / 3)
        return false;
    std::size_t written = 0;
    const char* end = nullptr;
    // The end pointer must reach the last character, so trailing characters that sodium stops at
    // are refused.
    return sodium_base642bin(out, size, text.data(), text.size(), nullptr, &written, &end,
                             sodium_base64_VARIANT_ORIGINAL_NO_PADDING) == 0 &&
           written == size && end == text.data() + text.size();
}

// HKDF-SHA256 (RFC 5869) for one block of output: extract, then the first expansion. An empty
// salt is HashLen zero bytes, which HMAC pads the same as no key at all.
void Hkdf(const std::uint8_t* ikm, std::size_t ikmSize, const std::uint8_t* salt,
          std::size_t saltSize, std::string_view info, std::uint8_t* out) {
    static const std::uint8_t zeros[crypto_auth_hmacsha256_BYTES] = {};
    if (saltSize == 0) {
        salt = zeros;
        saltSize = sizeof zeros;
    }
    Secret<crypto_auth_hmacsha256_BYTES> prk;
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, salt, saltSize);
    crypto_auth_hmacsha256_update(&state, ikm, ikmSize);
    crypto_auth_hmacsha256_final(&state, prk.data());
    // The output is T(1) = HMAC(PRK, info || 0x01), which is the whole of a 32-byte output.
    const std::uint8_t one = 1;
    crypto_auth_hmacsha256_init(&state, prk.data(), prk.bytes.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const std::uint8_t*>(info.data()),
                                  info.size());
    crypto_auth_hmacsha256_update(&state, &one, 1);
    crypto_auth_hmacsha256_final(&state, out);
    sodium_memzero(&state, sizeof state);
}

// The MAC key is HKDF of the file key with no salt and info "header"; the MAC is over the header
// text through "---", without the space and MAC that follow it.
void HeaderMac(const Secret<kFileKeyBytes>& fileKey, std::string_view header, std::uint8_t* mac) {
    Secret<crypto_auth_hmacsha256_KEYBYTES> macKey;
    Hkdf(fileKey.data(), kFileKeyBytes, nullptr, 0, "header", macKey.data());
    crypto_auth_hmacsha256(mac, reinterpret_cast<const std::uint8_t*>(header.data()), header.size(),
                           macKey.data());
}

// The chunk's nonce: an 11-byte big-endian counter and the last-chunk flag.
void ChunkNonce(std::uint64_t counter, bool last,
                std::uint8_t (&nonce)[crypto_aead_chacha20poly1305_ietf_NPUBBYTES]) {
    // Bytes 0 to 10 hold the counter, with the low byte in nonce[10]: counter 258 gives nonce[9] =
    // 1 and nonce[10] = 2. The flag in byte 11 makes a file cut at a chunk boundary fail
    // authentication, because the chunk now at the end was sealed as not last.
    std::memset(nonce, 0, sizeof nonce);
    for (int i = 10; i >= 0 && counter != 0; --i, counter >>= 8)
        nonce[i] = static_cast<std::uint8_t>(counter & 0xff);
    nonce[11] = last ? 1 : 0;
}

// One line of the header starting at pos, without its line feed; false when there is none.
bool HeaderLine(std::string_view file, std::size_t& pos, std::string_view& line) {
    const std::size_t end = file.find('\n', pos);
    if (end == std::string_view::npos)
        return false;
    line = file.substr(pos, end - pos);
    pos = end + 1;
    return true;
}

// Splits on single spaces and keeps empty words, so two spaces in a row or a leading space show up
// as an empty word, and empty text gives one empty word; ReadAgeHeader rejects every such word.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = text.find(' ', start);
        words.push_back(text.substr(start, space - start));
        if (space == std::string_view::npos)
            return words;
        start = space + 1;
    }
}

} // namespace

// The first line must be followed by a line feed, so a file made of that line alone, or with other
// text after it on the same line, is not age.
bool IsAgeFile(std::string_view bytes) {
    return bytes.size() > kAgeFirstLine.size() && bytes.starts_with(kAgeFirstLine) &&
           bytes[kAgeFirstLine.size()] == '\n';
}

struct AgeKey::Private {};

AgeKey::AgeKey(const Private&, const Salt& salt, int workFactor)
    : m_salt(salt), m_workFactor(workFactor) {
    // Locking the key's pages may fail; the key still works, and it is wiped in the destructor
    // either way.
    sodium_mlock(m_key.data(), m_key.size()); // best effort: a low RLIMIT_MEMLOCK refuses it
}

AgeKey::~AgeKey() {
    sodium_memzero(m_key.data(), m_key.size());
    sodium_munlock(m_key.data(), m_key.size());
}

// Each call draws a fresh random salt, so two derivations from one password give different keys.
std::shared_ptr<const AgeKey> AgeKey::Derive(std::string_view password, int workFactor) {
    if (!SodiumReady())
        return nullptr;
    Salt salt;
    randombytes_buf(salt.data(), salt.size());
    return Derive(password, salt, workFactor);
}

std::shared_ptr<const AgeKey> AgeKey::Derive(std::string_view password, const Salt& salt,
                                             int workFactor) {
    // The limit of 62 keeps 1 << workFactor, scrypt's N, within a 64-bit value; scrypt runs with r
    // = 8 and p = 1.
    if (!SodiumReady() || workFactor < 1 || workFactor > 62)
        return nullptr;
    // From here on the process holds a key or what it opens: no core file, no ptrace by
    // other processes of the user.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    auto key = std::make_shared<AgeKey>(Private{}, salt, workFactor);
    // The scrypt salt is the label followed by the stored salt bytes; only the salt bytes go into
    // the file.
    std::uint8_t fullSalt[kScryptLabel.size() + kSaltBytes];
    std::memcpy(fullSalt, kScryptLabel.data(), kScryptLabel.size());
    std::memcpy(fullSalt + kScryptLabel.size(), salt.data(), salt.size());
    if (crypto_pwhash_scryptsalsa208sha256_ll(
            reinterpret_cast<const std::uint8_t*>(password.data()), password.size(), fullSalt,
            sizeof fullSalt, std::uint64_t{1} << workFactor, 8, 1, key->m_key.data(),
            key->m_key.size()) != 0)
        return nullptr;
    return key;
}

std::string AgeEncrypt(std::string_view plain, const AgeKey& key) {
    if (!SodiumReady())
        return {};
    Secret<kFileKeyBytes> fileKey;
    randombytes_buf(fileKey.data(), kFileKeyBytes);
    std::uint8_t wrapped[kFileKeyBytes + kTag];
    const std::uint8_t zeroNonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES] = {};
    // The wrapped key is 16 bytes plus a 16-byte tag, 43 base64 characters, so its body is one
    // line shorter than 64 columns, as the reader requires.
    crypto_aead_chacha20poly1305_ietf_encrypt(wrapped, nullptr, fileKey.data(), kFileKeyBytes,
                                              nullptr, 0, nullptr, zeroNonce, key.bytes());
    std::string header =
        std::string(kAgeFirstLine) + "\n-> scrypt " + Base64(key.salt().data(), key.salt().size()) +
        " " + std::to_string(key.workFactor()) + "\n" + Base64(wrapped, sizeof wrapped) + "\n---";
    std::uint8_t mac[crypto_auth_hmacsha256_BYTES];
    HeaderMac(fileKey, header, mac);

    std::uint8_t nonce[kPayloadNonceBytes];
    randombytes_buf(nonce, sizeof nonce);
    Secret<crypto_aead_chacha20poly1305_ietf_KEYBYTES> payloadKey;
    Hkdf(fileKey.data(), kFileKeyBytes, nonce, sizeof nonce, "payload", payloadKey.data());

    // Empty plain text still makes one chunk that holds only a tag; 65536 bytes make one chunk,
    // and 65537 bytes make two, the last holding 1 byte.
    const std::size_t chunks = plain.empty() ? 1 : (plain.size() + kChunk - 1) / kChunk;
    std::string out;
    out.reserve(header.size() + 48 + sizeof nonce + plain.size() + chunks * kTag);
    out.append(header).append(" ").append(Base64(mac, sizeof mac)).append("\n");
    out.append(reinterpret_cast<const char*>(nonce), sizeof nonce);
    std::size_t at = out.size();
    out.resize(at + plain.size() + chunks * kTag);
    for (std::size_t i = 0; i < chunks; ++i) {
        // For the last chunk this is the remainder; every earlier chunk is full.
        const std::size_t size = std::min(kChunk, plain.size() - i * kChunk);
        std::uint8_t chunkNonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES];
        ChunkNonce(i, i + 1 == chunks, chunkNonce);
        crypto_aead_chacha20poly1305_ietf_encrypt(
            reinterpret_cast<std::uint8_t*>(out.data() + at), nullptr,
            reinterpret_cast<const std::uint8_t*>(plain.data() + i * kChunk), size, nullptr, 0,
            nullptr, chunkNonce, payloadKey.data());
        // Output chunks are kChunk + kTag apart, while input chunks are kChunk apart.
        at += size + kTag;
    }
    return out;
}

AgeStatus ReadAgeHeader(std::string_view file, AgeHeader& header) {
    if (!IsAgeFile(file))
        return AgeStatus::NotAge;
    // Parsing starts after the first line and its line feed, which IsAgeFile has checked.
    std::size_t pos = kAgeFirstLine.size() + 1;
    std::string_view line;
    int stanzas = 0;
    bool scrypt = false;
    bool scryptArgs = false;
    std::string body;
    while (true) {
        const std::size_t lineAt = pos;
        if (!HeaderLine(file, pos, line))
            return AgeStatus::DamagedHeader;
        if (line.starts_with("---")) {
            if (stanzas == 0 || line.size() < 4 || line[3] != ' ' ||
                !FromBase64(line.substr(4), header.mac.data(), header.mac.size()))
                return AgeStatus::DamagedHeader;
            // The MAC covers the header up to and including "---", the same text AgeEncrypt
            // signed.
            header.macCovers = lineAt + 3;
            header.payloadAt = pos;
            break;
        }
        if (!line.starts_with("-> "))
            return AgeStatus::DamagedHeader;
        ++stanzas;
        const std::vector<std::string_view> words = Words(line.substr(3));
        if (std::any_of(words.begin(), words.end(), [](std::string_view w) { return w.empty(); }))
            return AgeStatus::DamagedHeader;
        if (words[0] == "scrypt") {
            scrypt = true;
            // The work factor must be one or two digits with no leading zero, so it is between 1
            // and 99 and stoi cannot fail or overflow.
            scryptArgs = words.size() == 3 &&
                         FromBase64(words[1], header.salt.data(), header.salt.size()) &&
                         !words[2].empty() && words[2].size() <= 2 && words[2][0] != '0' &&
                         std::all_of(words[2].begin(), words[2].end(),
                                     [](char c) { return c >= '0' && c <= '9'; });
            if (scryptArgs)
                header.workFactor = std::stoi(std::string(words[2]));
        }
        // The body: lines of 64 columns, the last one shorter (empty when it came out even).
        body.clear();
        // A body whose base64 fills an exact multiple of 64 columns must end with an empty line; a
        // line longer than 64 columns is damage.
        while (true) {
            if (!HeaderLine(file, pos, line) || line.size() > kColumns)
                return AgeStatus::DamagedHeader;
            body.append(line);
            if (line.size() < kColumns)
                break;
        }
        // A scrypt stanza whose body is not exactly the wrapped key's length in base64 counts as
        // having bad arguments.
        if (words[0] == "scrypt" &&
            !FromBase64(body, header.wrappedKey.data(), header.wrappedKey.size()))
            scryptArgs = false;
    }
    // A header with no scrypt stanza is reported as not for a password before any other check,
    // even a check of the stanza count.
    if (!scrypt)
        return AgeStatus::NotPassphrase;
    // A password file has the scrypt stanza alone.
    if (stanzas != 1 || !scryptArgs)
        return AgeStatus::DamagedHeader;
    // The work factor is refused here, before the caller spends scrypt time on it.
    if (header.workFactor > kAgeMaxWorkFactor)
        return AgeStatus::WorkTooHigh;
    return AgeStatus::Opened;
}

namespace {

bool UnwrapFileKey(const AgeHeader& header, const AgeKey& key, Secret<kFileKeyBytes>& fileKey) {
    // A key derived with another salt or work factor cannot match, so it is refused without a
    // decryption attempt; when they match, a failing tag means the password is wrong.
    if (header.salt != key.salt() || header.workFactor != key.workFactor())
        return false;
    const std::uint8_t zeroNonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES] = {};
    return crypto_aead_chacha20poly1305_ietf_decrypt(
               fileKey.data(), nullptr, nullptr, header.wrappedKey.data(), header.wrappedKey.size(),
               nullptr, 0, zeroNonce, key.bytes()) == 0;
}

} // namespace

// Tells whether a password-derived key opens this header without touching the payload.
bool KeyFitsHeader(const AgeHeader& header, const AgeKey& key) {
    Secret<kFileKeyBytes> fileKey;
    return SodiumReady() && UnwrapFileKey(header, key, fileKey);
}

AgeStatus AgeDecrypt(std::string_view file, const AgeHeader& header, const AgeKey& key,
                     std::string& plain) {
    // Whatever plain held before is wiped, so on any return that is not Opened the string is
    // empty.
    WipeText(plain);
    Secret<kFileKeyBytes> fileKey;
    if (!SodiumReady() || !UnwrapFileKey(header, key, fileKey))
        return AgeStatus::WrongPassword;
    std::uint8_t mac[crypto_auth_hmacsha256_BYTES];
    // The MAC is checked only after the file key unwraps, so a wrong password reads as
    // WrongPassword and never as HeaderChanged.
    HeaderMac(fileKey, file.substr(0, header.macCovers), mac);
    if (sodium_memcmp(mac, header.mac.data(), sizeof mac) != 0)
        return AgeStatus::HeaderChanged;

    // The payload must hold at least its nonce and one tag, so the sealed part below is never
    // empty.
    if (file.size() < header.payloadAt + kPayloadNonceBytes + kTag)
        return AgeStatus::DamagedPayload;
    const auto* nonce = reinterpret_cast<const std::uint8_t*>(file.data() + header.payloadAt);
    Secret<crypto_aead_chacha20poly1305_ietf_KEYBYTES> payloadKey;
    Hkdf(fileKey.data(), kFileKeyBytes, nonce, kPayloadNonceBytes, "payload", payloadKey.data());
    const std::string_view sealed = file.substr(header.payloadAt + kPayloadNonceBytes);
    // Each chunk is rounded up to the 65552-byte sealed size. A sealed size of 65552 gives one
    // chunk of 65536 bytes; 65568 gives two, the last only a tag, which is refused below.
    const std::size_t chunks = (sealed.size() + kChunk + kTag - 1) / (kChunk + kTag);
    const std::size_t lastSize = sealed.size() - (chunks - 1) * (kChunk + kTag);
    // A last chunk too short for its tag, or an empty one after others, is not age's.
    if (lastSize < kTag || (chunks > 1 && lastSize == kTag))
        return AgeStatus::DamagedPayload;
    // Plain text is the sealed size less one tag per chunk; each chunk decrypts straight into its
    // place.
    plain.resize(sealed.size() - chunks * kTag);
    for (std::size_t i = 0; i < chunks; ++i) {
        const bool last = i + 1 == chunks;
        const std::size_t size = last ? lastSize : kChunk + kTag;
        std::uint8_t chunkNonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES];
        ChunkNonce(i, last, chunkNonce);
        if (crypto_aead_chacha20poly1305_ietf_decrypt(
                reinterpret_cast<std::uint8_t*>(plain.data() + i * kChunk), nullptr, nullptr,
                reinterpret_cast<const std::uint8_t*>(sealed.data() + i * (kChunk + kTag)), size,
                nullptr, 0, chunkNonce, payloadKey.data()) != 0) {
            // Chunks that already decrypted are wiped with the rest, so nothing from a damaged
            // file is left behind.
            WipeText(plain);
            return AgeStatus::DamagedPayload;
        }
    }
    return AgeStatus::Opened;
}

std::string AgeStatusMessage(AgeStatus status, const AgeHeader& header) {
    switch (status) {
    case AgeStatus::Opened:
        return {};
    case AgeStatus::NotAge:
        return "This file is not encrypted.";
    case AgeStatus::DamagedHeader:
        return "The beginning of this encrypted account is damaged: it does not hold the "
               "password-encrypted header Corvane writes.  Nothing of the account was read.";
    case AgeStatus::NotPassphrase:
        return "This file is encrypted with age for a key, not a password.  Corvane opens only "
               "accounts encrypted with a password; decrypt it first with age -d -i KEYFILE.";
    case AgeStatus::WorkTooHigh:
        return "This encrypted account asks for a password check of work factor " +
               std::to_string(header.workFactor) + ", above the " +
               std::to_string(kAgeMaxWorkFactor) +
               " Corvane allows: checking it would take minutes and gigabytes of memory.  "
               "Nothing of the account was read; age -d can still decrypt it.";
    case AgeStatus::WrongPassword:
        return "The password does not open this account.";
    case AgeStatus::HeaderChanged:
        return "The password is right, but the beginning of this encrypted account was changed "
               "after it was written.  Corvane did not open it; nothing of it is shown.";
    case AgeStatus::DamagedPayload:
        return "The password is right, but this encrypted account is damaged or cut short: a "
               "part of it does not decrypt.  Corvane did not open it; nothing of it is shown.  "
               "An earlier version or a copy may be whole.";
    }
    // Reached only for a value outside the enumeration.
    return {};
}

void WipeText(std::string& text) {
    // Growing to the full capacity zeroes the spare bytes past the old size too; clear then keeps
    // the buffer, now all zero.
    text.resize(text.capacity());
    sodium_memzero(text.data(), text.size());
    text.clear();
}

} // namespace corvane
