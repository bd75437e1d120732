/*
 * Tests the age-format encryption of account files. It covers key derivation, encrypting and
 * decrypting across 64 KiB chunk boundaries, and exchanging files both ways with the installed age
 * tool, run on a pseudo-terminal by a helper script. It also checks that
 * ReadAccountChronologically refuses damaged files and wrong passwords without reading anything,
 * and it exercises the plain, scrambled and encrypted seals and their names. ScriptedUnlock stands
 * in for the user at the password prompt and counts the tries. Open puts that prompt into an
 * Opened record, and the test then reads the result, entries, balance and kept key from it.
 */
#include "model/account_file.h"
#include "model/age_file.h"
#include "model/encrypted_account.h"
#include "support/child_process.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>

#include <filesystem>
#include <string>
#include <vector>

namespace corvane {
namespace {

using test::MakeEntry;
using test::ReadBytes;
using test::ScriptedHost;
using test::TempDir;
using test::WriteBytes;

// Cheap for tests; the format is the same at every work factor.
constexpr int kTestWork = 10;

// An account of `n` entries: about 60 bytes each, so 3,000 make three 64 KiB chunks.
const DLL<Entry>& Entries(int n, DLL<Entry>&& list = DLL<Entry>()) {
    // Entries append to the list passed in, so Entries(n, std::move(x)) fills x itself. The
    // default argument makes a temporary that lives until the end of the caller's full expression.
    // One entry in three is a Deposit, and every other entry is cleared.
    for (int i = 0; i < n; ++i)
        list.Insert(list.count(), MakeEntry(i % 3 ? Check : Deposit, std::to_string(1000 + i),
                                            std::to_string(1 + i % 12), std::to_string(1 + i % 28),
                                            "2026", "Payee " + std::to_string(i % 97),
                                            std::to_string(100 + i * 7), i % 2));
    return list;
}

// Runs the real age tool on a pseudo-terminal with the password (age asks only a terminal).
int RunAge(const TempDir& dir, const std::string& password, std::vector<std::string> args) {
    // The helper reads the password from this file and types it into age on its terminal.
    WriteBytes(dir.path() / "password.txt", password + "\n");
    std::vector<std::string> argv = {"/usr/bin/python3", CORVANE_AGE_TTY, dir.file("password.txt"),
                                     "/usr/bin/age"};
    argv.insert(argv.end(), args.begin(), args.end());
    test::ChildProcess age(argv);
    // Closing input leaves the pseudo-terminal as the only way the password reaches age.
    age.closeInput();
    return age.wait();
}

bool HaveAge() {
    return std::filesystem::exists("/usr/bin/age") && std::filesystem::exists("/usr/bin/python3");
}

// A prompt that types each of `typed` in turn while the check refuses them; 0 when they run out.
struct ScriptedUnlock {
    std::vector<std::string> typed;
    int asked = 0;
    UnlockPrompt prompt() {
        // The lambda captures this, so the ScriptedUnlock must outlive the prompt. It returns 1 at
        // the first password the check accepts and 0 when none is left.
        return [this](const PasswordCheck& check) {
            for (const std::string& t : typed) {
                ++asked;
                if (check(t))
                    return 1;
            }
            return 0;
        };
    }
};

struct Opened {
    int result = 0;
    DLL<Entry> entries;
    Cents balance = 0;
    std::string password;
    int hasPassword = 0;
    AccountUnlock unlock;
};

void Open(ScriptedHost& host, const std::string& path, ScriptedUnlock& typed, Opened& o) {
    o.unlock.prompt = typed.prompt();
    o.result = ReadAccountChronologically(host, path, o.entries, o.balance, o.password,
                                          o.hasPassword, nullptr, &o.unlock);
}

TEST(AgeFile, RoundTripsEveryChunkBoundary) {
    auto key = AgeKey::Derive("correct horse", kTestWork);
    ASSERT_TRUE(key);
    // The sizes cover an empty input, one byte, and one byte less, exactly and one byte more than
    // one or two 64 KiB chunks.
    for (std::size_t size : {0u, 1u, 65535u, 65536u, 65537u, 2u * 65536u, 200000u}) {
        SCOPED_TRACE(size);
        std::string plain(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            plain[i] = static_cast<char>('a' + i % 26);
        const std::string sealed = AgeEncrypt(plain, *key);
        ASSERT_TRUE(IsAgeFile(sealed));
        AgeHeader header;
        ASSERT_EQ(ReadAgeHeader(sealed, header), AgeStatus::Opened);
        EXPECT_EQ(header.workFactor, kTestWork);
        std::string back;
        ASSERT_EQ(AgeDecrypt(sealed, header, *key, back), AgeStatus::Opened);
        EXPECT_EQ(back, plain);
        // Each save makes a new file key and nonce: the same bytes never encrypt the same.
        EXPECT_NE(AgeEncrypt(plain, *key), sealed);
    }
}

TEST(AgeFile, KeyIsDerivedFromPasswordSaltAndWork) {
    auto a = AgeKey::Derive("pw", kTestWork);
    ASSERT_TRUE(a);
    // Deriving again with the first key's salt and the same password gives the same key. A
    // password differing only in case gives another.
    auto again = AgeKey::Derive("pw", a->salt(), kTestWork);
    auto other = AgeKey::Derive("pW", a->salt(), kTestWork);
    ASSERT_TRUE(again && other);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a->bytes()), AgeKey::kBytes),
              std::string(reinterpret_cast<const char*>(again->bytes()), AgeKey::kBytes));
    EXPECT_NE(std::string(reinterpret_cast<const char*>(a->bytes()), AgeKey::kBytes),
              std::string(reinterpret_cast<const char*>(other->bytes()), AgeKey::kBytes));
    // Holding a key makes the process undumpable.
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 0);
}

TEST(AgeFile, AgeToolDecryptsWhatTheProgramWrites) {
    if (!HaveAge())
        GTEST_SKIP() << "the age tool is not installed (scripts/setup installs it)";
    TempDir dir;
    DLL<Entry> entries;
    Entries(3000, std::move(entries));
    auto key = AgeKey::Derive("Tr0ub4dor&3 long passphrase", kAgeWorkFactor);
    ASSERT_TRUE(key);
    const std::string sealed = EncryptedAccountBytes(entries, -12345, *key);
    // More than two full chunks, so decryption has to cross chunk boundaries.
    ASSERT_GT(sealed.size(), 2u * 65536u); // several chunks
    WriteBytes(dir.path() / "Checking.cor", sealed);
    ASSERT_EQ(RunAge(dir, "Tr0ub4dor&3 long passphrase",
                     {"-d", "-o", dir.file("plain.cor"), dir.file("Checking.cor")}),
              0);
    EXPECT_EQ(ReadBytes(dir.path() / "plain.cor"), AccountFileBytes(entries, -12345, "", 0));
    // And the wrong password is refused by the tool too.
    EXPECT_NE(RunAge(dir, "wrong", {"-d", "-o", dir.file("no.cor"), dir.file("Checking.cor")}), 0);
}

TEST(AgeFile, ProgramOpensWhatTheAgeToolWrites) {
    if (!HaveAge())
        GTEST_SKIP() << "the age tool is not installed (scripts/setup installs it)";
    TempDir dir;
    DLL<Entry> entries;
    Entries(2500, std::move(entries));
    // Sorting chronologically makes the list match the order in which opening returns entries.
    SortTheEntries(entries, SortChronological); // as opening gives them
    WriteBytes(dir.path() / "plain.cor", AccountFileBytes(entries, 777, "", 0));
    ASSERT_EQ(
        RunAge(dir, "s3cret words", {"-p", "-o", dir.file("Savings.cor"), dir.file("plain.cor")}),
        0);
    ScriptedHost host;
    ScriptedUnlock typed{{"S3cret words", "s3cret words"}};
    Opened o;
    Open(host, dir.file("Savings.cor"), typed, o);
    ASSERT_EQ(o.result, 1);
    EXPECT_EQ(typed.asked, 2); // the wrong case first, then the password
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(o.hasPassword, 1);
    // The typed password itself is not returned. The derived key is kept in o.unlock.key instead.
    EXPECT_EQ(o.password, "");
    ASSERT_TRUE(o.unlock.key);
    EXPECT_EQ(o.unlock.key->workFactor(), kAgeWorkFactor);
    EXPECT_EQ(o.balance, 777);
    EXPECT_EQ(AccountFileBytes(o.entries, o.balance, "", 0), AccountFileBytes(entries, 777, "", 0));

    // Saved again with the key the opening kept (no second derivation), age still opens it.
    WriteBytes(dir.path() / "Savings.cor", EncryptedAccountBytes(o.entries, 778, *o.unlock.key));
    ASSERT_EQ(
        RunAge(dir, "s3cret words", {"-d", "-o", dir.file("again.cor"), dir.file("Savings.cor")}),
        0);
    EXPECT_EQ(ReadBytes(dir.path() / "again.cor"), AccountFileBytes(entries, 778, "", 0));
}

// Replaces the work factor in a header, re-encoding nothing else (the MAC then fails, but the
// work factor is refused before any password is asked).
std::string WithWork(std::string sealed, int from, int to) {
    // Replaces the first " <from>\n" in the file, which is the work factor at the end of the
    // scrypt line.
    const std::string was = " " + std::to_string(from) + "\n";
    sealed.replace(sealed.find(was), was.size(), " " + std::to_string(to) + "\n");
    return sealed;
}

TEST(AgeFile, DamageAndWrongPasswordsAreRefusedWithNothingRead) {
    auto key = AgeKey::Derive("pw", kTestWork);
    ASSERT_TRUE(key);
    const std::string good = EncryptedAccountBytes(Entries(3000), 500, *key);
    AgeHeader header;
    ASSERT_EQ(ReadAgeHeader(good, header), AgeStatus::Opened);
    // Under the age format the payload starts with a 16-byte nonce, followed by chunks of 65536
    // plaintext bytes plus a 16-byte tag each.
    const std::size_t payload = header.payloadAt + 16;
    auto flip = [&](std::size_t at) {
        std::string s = good;
        s[at] = static_cast<char>(s[at] ^ 0x01);
        return s;
    };
    // A header character changed into another base64 one, so that the header still reads.
    auto change = [&](std::size_t at) {
        std::string s = good;
        // The byte becomes another base64 character, so the header still parses and only the value
        // changes.
        s[at] = s[at] == 'A' ? 'B' : 'A';
        return s;
    };
    struct Row {
        const char* name;
        std::string bytes;
        std::vector<std::string> typed;
        const char* messageHas; // nullptr: no message (the user gave up)
        int asked;
    };
    // The salt starts just after "scrypt " on the stanza line.
    const std::size_t saltAt = good.find("scrypt ") + 7;
    const std::size_t macAt = header.macCovers + 1;
    // An asked count of 0 means the file is refused before any password is requested. In the first
    // row both tries fail, the script runs out, and no message is shown. The middle-chunk offset
    // skips the nonce and one whole chunk with its tag, then 100 bytes more. Cutting after two
    // whole chunks leaves a stream with no final chunk, which is reported as cut short.
    const Row rows[] = {
        {"wrong password, then cancel", good, {"PW", "pw "}, nullptr, 2},
        {"empty file", "", {"pw"}, "empty", 0},
        {"first line only", std::string(kAgeFirstLine) + "\n", {"pw"}, "damaged", 0},
        {"a changed salt reads as a wrong password", change(saltAt), {"pw"}, nullptr, 1},
        {"a changed MAC", change(macAt + 5), {"pw"}, "changed", 1},
        {"a header line added before the MAC",
         std::string(good).insert(header.macCovers - 3, "-> x\n\n"),
         {"pw"},
         "damaged",
         0},
        {"an age key stanza",
         std::string(kAgeFirstLine) + "\n-> X25519 abc\nAAAA\n--- " + std::string(43, 'A') + "\n",
         {"pw"},
         "for a key",
         0},
        {"work factor above the limit",
         WithWork(good, kTestWork, kAgeMaxWorkFactor + 1),
         {"pw"},
         "work factor 21",
         0},
        {"work factor far above", WithWork(good, kTestWork, 60), {"pw"}, "work factor 60", 0},
        {"a changed payload nonce", flip(header.payloadAt + 3), {"pw"}, "damaged", 1},
        {"a changed byte in the first chunk", flip(payload + 10), {"pw"}, "damaged", 1},
        {"a changed byte in the middle chunk",
         flip(payload + 65536 + 16 + 100),
         {"pw"},
         "damaged",
         1},
        {"a changed byte in the last chunk", flip(good.size() - 20), {"pw"}, "damaged", 1},
        {"a changed tag of the last chunk", flip(good.size() - 1), {"pw"}, "damaged", 1},
        {"cut inside the header", good.substr(0, header.macCovers - 10), {"pw"}, "damaged", 0},
        {"cut after the header", good.substr(0, header.payloadAt), {"pw"}, "cut short", 1},
        {"cut inside the last chunk", good.substr(0, good.size() - 100), {"pw"}, "cut short", 1},
        {"cut at a chunk boundary",
         good.substr(0, payload + 2 * (65536 + 16)),
         {"pw"},
         "cut short",
         1},
        {"a byte added at the end", good + "x", {"pw"}, "damaged", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        WriteBytes(dir.path() / "a.cor", r.bytes);
        ScriptedHost host;
        ScriptedUnlock typed{r.typed};
        Opened o;
        Open(host, dir.file("a.cor"), typed, o);
        EXPECT_EQ(o.result, 0);
        // On any refusal the list stays empty, never partly filled.
        EXPECT_EQ(o.entries.count(), 0); // never a partial account
        EXPECT_EQ(typed.asked, r.asked);
        EXPECT_FALSE(o.unlock.key);
        if (r.messageHas) {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_NE(host.messages[0].text.find(r.messageHas), std::string::npos)
                << host.messages[0].text;
        } else {
            EXPECT_TRUE(host.messages.empty());
        }
    }
}

TEST(AgeFile, WithoutAPromptAnEncryptedAccountIsRefused) {
    auto key = AgeKey::Derive("pw", kTestWork);
    ASSERT_TRUE(key);
    TempDir dir;
    WriteBytes(dir.path() / "a.cor", EncryptedAccountBytes(Entries(3), 0, *key));
    ScriptedHost host;
    DLL<Entry> entries;
    Cents balance = 0;
    std::string password;
    int flag = 0;
    // Without an unlock prompt there is no way to ask for a password, so the encrypted account is
    // refused with a message.
    EXPECT_EQ(ReadAccountFile(host, dir.file("a.cor"), entries, balance, password, flag,
                              [](const std::string&) { return 1; }),
              0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("encrypted"), std::string::npos);
}

TEST(AccountSeal, EachFormOpensWhatItWrote) {
    const std::string plain = "corvane-imports 1\nstatement 20261130 -123456\nkey abc\n";
    auto key = AgeKey::Derive("pw", kTestWork);
    ASSERT_TRUE(key);
    struct Row {
        const char* name;
        AccountSeal seal;
        bool clear; // the balance is readable on disk
    };
    // The scrambled seal has no key. The encrypted one uses the derived key.
    const Row rows[] = {
        {"plain", AccountSeal{}, true},
        {"scrambled", AccountSeal{nullptr, true}, false},
        {"encrypted", AccountSeal{key, false}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string sealed = r.seal.seal(plain);
        // The balance digits can be found in the sealed text only for the plain form.
        EXPECT_EQ(sealed.find("123456") != std::string::npos, r.clear);
        std::string back, problem;
        ASSERT_TRUE(r.seal.open(sealed, back, problem)) << problem;
        EXPECT_EQ(back, plain);
        // A plain list (older copies write one) opens under every seal.
        ASSERT_TRUE(r.seal.open(plain, back, problem));
        EXPECT_EQ(back, plain);
    }
    // Another password's list is not opened, and says so.
    auto other = AgeKey::Derive("other", kTestWork);
    std::string back, problem;
    const AccountSeal mine{key, false}, theirs{other, false};
    // A list sealed with one key does not open with another, and the problem text says why.
    EXPECT_FALSE(theirs.open(mine.seal(plain), back, problem));
    EXPECT_NE(problem.find("another password"), std::string::npos);
}

TEST(AccountForm, NamedFromTheFirstLine) {
    auto key = AgeKey::Derive("pw", kTestWork);
    ASSERT_TRUE(key);
    // The name includes the work factor from the header, here kTestWork.
    EXPECT_EQ(AccountFormName(EncryptedAccountBytes(Entries(1), 0, *key)),
              "encrypted (age, password, work factor 10)");
    EXPECT_EQ(AccountFormName(AccountFileBytes(Entries(1), 0, "pw", 1)),
              "scrambled (password protected, not encrypted)");
    EXPECT_EQ(AccountFormName(AccountFileBytes(Entries(1), 0, "", 0)), "plain (no password)");
    EXPECT_EQ(AccountFormName("hello\n"), "not an account");
}

} // namespace
} // namespace corvane
