/*
 * Keeps account data on disk in one of three forms: age encryption under a key derived from a
 * password, a line-by-line scramble behind a marker line, or plain text. DecryptAccountBytes opens
 * a whole account, reusing the key held in AccountUnlock or asking until a typed password gives a
 * key that fits the header. EncryptedAccountBytes and AccountSeal write the data, and
 * AccountFormName names a file's form from its header or first word. Plain copies are wiped once
 * they are sealed.
 */
#include "model/encrypted_account.h"

#include "model/account_file.h"
#include "model/scramble.h"

namespace corvane {

DecryptResult DecryptAccountBytes(std::string_view bytes, AccountUnlock* unlock, std::string& plain,
                                  std::string& message) {
    // Emptied first, so a failure leaves none of an earlier call's text.
    WipeText(plain);
    AgeHeader header;
    const AgeStatus read = ReadAgeHeader(bytes, header);
    if (read != AgeStatus::Opened) {
        message = AgeStatusMessage(read, header);
        return DecryptResult::Failed;
    }
    std::shared_ptr<const AgeKey> key;
    // A held key is used only when KeyFitsHeader accepts it for this header; otherwise the prompt
    // must produce a key.
    if (unlock && unlock->key && KeyFitsHeader(header, *unlock->key)) {
        key = unlock->key;
    } else {
        if (!unlock || !unlock->prompt) {
            message = "This account is encrypted; it opens only with its password.";
            return DecryptResult::Failed;
        }
        bool noMemory = false;
        // Each typed password is derived with the header's salt and work factor. Returning false
        // makes the prompt ask again and true ends it. A key is stored only when it fits.
        const PasswordCheck check = [&](const std::string& typed) {
            std::shared_ptr<const AgeKey> tried =
                AgeKey::Derive(typed, header.salt, header.workFactor);
            if (!tried) {
                noMemory = true; // stop asking: the next try would fail the same way
                return true;
            }
            if (!KeyFitsHeader(header, *tried))
                return false;
            key = std::move(tried);
            return true;
        };
        if (!unlock->prompt(check))
            return DecryptResult::Cancelled;
        // The prompt ended without a kept key, which after the check above means derivation ran
        // out of memory.
        if (noMemory || !key) {
            message = "There is not enough memory to check the password of this encrypted "
                      "account.";
            return DecryptResult::Failed;
        }
    }
    const AgeStatus opened = AgeDecrypt(bytes, header, *key, plain);
    if (opened != AgeStatus::Opened) {
        message = AgeStatusMessage(opened, header);
        return DecryptResult::Failed;
    }
    // The caller's key is replaced only after a successful decrypt, so a failed open keeps the key
    // it had.
    if (unlock)
        unlock->key = std::move(key);
    return DecryptResult::Opened;
}

std::string EncryptedAccountBytes(const DLL<Entry>& entries, Cents startingBalance,
                                  const AgeKey& key) {
    std::string plain = AccountFileBytes(entries, startingBalance, std::string(), 0);
    std::string sealed = AgeEncrypt(plain, key);
    WipeText(plain);
    return sealed;
}

std::string AccountSeal::seal(std::string plain) const {
    std::string out;
    if (key) {
        out = AgeEncrypt(plain, *key);
    } else if (scrambled) {
        // The key takes precedence over scrambled. The output is the marker line, then each plain
        // line scrambled and ended by a newline: "a\nb" gives the marker, the scramble of "a" and
        // the scramble of "b". A trailing newline in plain adds no empty line.
        out = std::string(kScrambledSideLine) + "\n";
        std::size_t at = 0;
        while (at < plain.size()) {
            std::size_t end = plain.find('\n', at);
            if (end == std::string::npos)
                end = plain.size();
            out += ScrambleLine(std::string_view(plain).substr(at, end - at));
            out += '\n';
            at = end + 1;
        }
    } else {
        return plain;
    }
    WipeText(plain);
    return out;
}

bool AccountSeal::open(std::string_view bytes, std::string& plain, std::string& problem) const {
    // The form is read from the bytes, not from this seal's settings, so a plain copy still opens.
    // Only an encrypted file needs the seal's key.
    if (IsAgeFile(bytes)) {
        AgeHeader header;
        AgeStatus status = ReadAgeHeader(bytes, header);
        if (status == AgeStatus::Opened && !(key && KeyFitsHeader(header, *key))) {
            problem = "it is encrypted with another password than the account's";
            return false;
        }
        if (status == AgeStatus::Opened)
            status = AgeDecrypt(bytes, header, *key, plain);
        if (status != AgeStatus::Opened) {
            problem = "it is encrypted and damaged";
            return false;
        }
        return true;
    }
    const std::string first = std::string(kScrambledSideLine) + "\n";
    if (!bytes.starts_with(first)) {
        plain.assign(bytes);
        return true;
    }
    plain.clear();
    std::size_t at = first.size();
    std::string line;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos)
            end = bytes.size();
        if (!UnscrambleWholeLine(bytes.substr(at, end - at), line)) {
            problem = "a scrambled line is damaged";
            WipeText(plain);
            return false;
        }
        plain += line;
        plain += '\n';
        at = end + 1;
    }
    return true;
}

std::string AccountFormName(std::string_view bytes) {
    AgeHeader header;
    switch (ReadAgeHeader(bytes, header)) {
    case AgeStatus::NotAge:
        break;
    case AgeStatus::Opened:
    case AgeStatus::WorkTooHigh:
        return "encrypted (age, password, work factor " + std::to_string(header.workFactor) + ")";
    case AgeStatus::NotPassphrase:
        return "encrypted (age, for a key rather than a password)";
    default:
        return "encrypted (age), with a damaged header";
    }
    // The first word ends at a space, CR or LF; when none is present, the whole input is compared.
    const std::size_t end = bytes.find_first_of(" \r\n");
    const std::string_view first = bytes.substr(0, end);
    if (first == "corvanep")
        return "scrambled (password protected, not encrypted)";
    if (first == "corvane")
        return "plain (no password)";
    return "not an account";
}

} // namespace corvane
