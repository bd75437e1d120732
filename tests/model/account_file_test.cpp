/*
 * Tests for reading and writing account files through ReadAccountFile, ReadAccountChronologically,
 * AccountFileBytes and WriteAccountFile. Reads go through a ScriptedHost that records the messages
 * a read shows, and into a Loaded whose fields start at sentinel values, so a test can see which
 * outputs a read left alone. Golden files fix the exact byte layout. Round trips sort the read
 * list chronologically before comparing, because a plain read yields the entries in reverse file
 * order. Save-failure tests use a file size limit, permissions and folders. The last test checks
 * the date-order reader against reading and then sorting, over many random file shapes.
 */
#include "model/account_file.h"
#include "model/scramble.h"
#include "model/sort.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

using namespace corvane;
using corvane::test::DataFile;
using corvane::test::MakeEntry;
using corvane::test::ReadBytes;
using corvane::test::SampleEntries;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;
using corvane::test::ToVector;
using corvane::test::WriteBytes;

namespace {

// Builds a prompt that always answers result. When asked is non-null, it also records the stored
// password the reader passed in. The pointer is captured by value, so its target must outlive
// every call.
PasswordPrompt Answer(int result, std::string* asked = nullptr) {
    return [=](const std::string& stored) {
        if (asked)
            *asked = stored;
        return result;
    };
}

// The starting values are sentinels: balance 12345, password "unchanged" and hasPassword -1. A
// read that leaves a field at its sentinel never wrote it; for example, a refused password leaves
// the balance at 12345.
struct Loaded {
    int result = 0;
    DLL<Entry> entries;
    Cents balance = 12345;
    std::string password = "unchanged";
    int hasPassword = -1;
};

// The default prompt confirms, so protected files are read unless a test passes another answer.
void Load(ScriptedHost& host, const std::string& path, Loaded& out,
          const PasswordPrompt& prompt = Answer(1)) {
    out.result = ReadAccountFile(host, path, out.entries, out.balance, out.password,
                                 out.hasPassword, prompt);
}

} // namespace

// The expected strings give the field order: check number, month, day, year, comment length,
// comment, cleared word, type keyword, amount. "Rent June" has length 9. An empty check number
// leaves a leading space, and an empty comment gives "0" followed by two spaces.
TEST(EntryLine, MatchesTheFileLayout) {
    EXPECT_EQ(EntryLine(SampleEntries()[0]), "1043 6 3 1996 9 Rent June Cleared Check 1234");
    EXPECT_EQ(EntryLine(SampleEntries()[1]), " 6 5 1996 0  UnCleared Deposit 50000");
}

// The plain golden file reads back reversed. Sorting chronologically restores SampleEntries, and
// saving with no password reproduces the file exactly, so any change to the line layout fails
// here.
TEST(AccountFile, PlainGoldenFileReadsInReverseOrderAndSavesByteForByte) {
    ScriptedHost host;
    Loaded a;
    Load(host, DataFile("accounts/plain.cor"), a);
    ASSERT_EQ(a.result, 1);
    EXPECT_EQ(a.balance, -500);
    EXPECT_EQ(a.hasPassword, 0);
    std::vector<Entry> expected = SampleEntries();
    std::vector<Entry> reversed(expected.rbegin(), expected.rend());
    EXPECT_EQ(ToVector(a.entries), reversed);

    SortTheEntries(a.entries, SortChronological);
    EXPECT_EQ(ToVector(a.entries), expected);
    EXPECT_EQ(AccountFileBytes(a.entries, a.balance, "", 0),
              ReadBytes(DataFile("accounts/plain.cor")));
    EXPECT_TRUE(host.messages.empty());
}

// The generator seeded with 1 supplies the padding, which makes the protected output repeatable
// and comparable with the golden file.
TEST(AccountFile, ProtectedGoldenFileMatchesByteForByte) {
    DLL<Entry> entries;
    test::Fill(entries, SampleEntries());
    std::minstd_rand pad(1);
    EXPECT_EQ(AccountFileBytes(entries, -500, "Secret9", 1, &pad),
              ReadBytes(DataFile("accounts/protected.cor")));
}

// The prompt is handed the stored password ("Secret9"), and the reader returns it and sets
// hasPassword to 1.
TEST(AccountFile, ProtectedFileAsksForThePasswordAndReads) {
    ScriptedHost host;
    Loaded a;
    std::string asked;
    Load(host, DataFile("accounts/protected.cor"), a, Answer(1, &asked));
    ASSERT_EQ(a.result, 1);
    EXPECT_EQ(asked, "Secret9");
    EXPECT_EQ(a.password, "Secret9");
    EXPECT_EQ(a.hasPassword, 1);
    EXPECT_EQ(a.balance, -500);
    SortTheEntries(a.entries, SortChronological);
    EXPECT_EQ(ToVector(a.entries), SampleEntries());
}

// None of the plain field values, the password, the balance or the year may appear anywhere in the
// protected bytes.
TEST(AccountFile, ProtectedLinesHideTheirFields) {
    std::string bytes = ReadBytes(DataFile("accounts/protected.cor"));
    for (const char* visible : {"Rent", "Secret9", "Cleared", "Check", "1234", "-500", "1996"})
        EXPECT_EQ(bytes.find(visible), std::string::npos) << visible;
    // The password line is padded to exactly 80 characters.
    std::size_t start = bytes.find('\n') + 1;
    // Lines in saved files end in "\r\r\n", so the password line's length is measured up to that
    // sequence.
    EXPECT_EQ(bytes.find("\r\r\n", start) - start, 80u);
}

// A prompt answering 0 gives result 0 and no entries. The password is cleared to "" while the
// balance keeps its sentinel, and no message is shown.
TEST(AccountFile, UnconfirmedPasswordReadsNothing) {
    ScriptedHost host;
    Loaded a;
    Load(host, DataFile("accounts/protected.cor"), a, Answer(0));
    EXPECT_EQ(a.result, 0);
    EXPECT_EQ(a.entries.count(), 0);
    EXPECT_EQ(a.password, "");
    EXPECT_EQ(a.balance, 12345); // untouched
    EXPECT_TRUE(host.messages.empty());
}

// Entries with a keyword the reader does not know become Unknown. Saving writes them in the form
// held by a separate golden file, not in their original bytes.
TEST(AccountFile, UnknownKeywordsAreKeptAsUnknown) {
    ScriptedHost host;
    Loaded a;
    Load(host, DataFile("accounts/foreign_keyword.cor"), a);
    ASSERT_EQ(a.result, 1);
    SortTheEntries(a.entries, SortChronological);
    for (const Entry& e : ToVector(a.entries))
        EXPECT_EQ(e.type, Unknown);
    EXPECT_EQ(AccountFileBytes(a.entries, a.balance, "", 0),
              ReadBytes(DataFile("accounts/foreign_keyword_saved.cor")));
}

// Each row is written, read back and sorted, and must come back equal. The "longest fields" row
// uses a 9-digit check number, a 30-character comment and a 19-digit amount, matching the caps
// checked in DamagedInputNeverCrashes. The 8-bit row is protected, so bytes above 0x7f pass
// through the protected form.
TEST(AccountFile, RoundTripsEdgeValues) {
    struct Row {
        const char* name;
        std::vector<Entry> entries;
        Cents balance;
        int protect;
    };
    const Row rows[] = {
        {"empty account", {}, 0, 0},
        {"empty protected account", {}, 250, 1},
        {"negative balance", {}, -500, 0},
        {"spaces in comment",
         {MakeEntry(Check, "1", "1", "2", "2003", "  two  spaces  ", "100")},
         7,
         0},
        {"longest fields",
         {MakeEntry(AutomaticWithdrawal, "123456789", "12", "31", "2050",
                    "abcdefghijklmnopqrstuvwxyz1234", "9999999999999999999", 1)},
         -92233720368547758,
         1},
        {"8-bit text", {MakeEntry(OtherIncrease, "", "1", "1", "2001", "Caf\xe9 \x80", "1")}, 0, 1},
    };
    // Every row is saved with password "pw". hasPassword read back must equal the row's protect
    // flag, so for unprotected rows the password is not in effect.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        DLL<Entry> entries;
        test::Fill(entries, r.entries);
        ASSERT_EQ(WriteAccountFile(dir.file("a.cor"), entries, r.balance, "pw", r.protect), 1);
        ScriptedHost host;
        Loaded a;
        Load(host, dir.file("a.cor"), a);
        ASSERT_EQ(a.result, 1);
        EXPECT_EQ(a.balance, r.balance);
        EXPECT_EQ(a.hasPassword, r.protect);
        SortTheEntries(a.entries, SortChronological);
        EXPECT_EQ(ToVector(a.entries), r.entries);
    }
}

// A line whose fields do not reach a whole amount (few fields, a comment length that runs
// over the line, a line cut at its kept length) is a damaged line: left out and counted.
TEST(AccountFile, DamagedInputNeverCrashes) {
    // result 0 means the file is refused with one error message. With result 1, entries counts the
    // lines that survived.
    struct Row {
        const char* name;
        std::string bytes;
        int result;
        int entries;
    };
    const std::string longField(500, '9');
    // The header must be exactly "corvane" or "corvanep". A capital letter or an extra letter is
    // refused, while the keyword alone with no line feed is accepted as an empty account.
    const Row rows[] = {
        {"empty file", "", 0, 0},
        {"capital first letter", "Corvane\r\r\n0\r\r\n", 0, 0},
        {"other word", "corvanex\n0\n", 0, 0},
        {"binary",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         0, 0},
        {"keyword only", "corvane", 1, 0},
        {"balance without line feed", "corvane\n-5", 1, 0},
        {"truncated entry line", "corvane\n0\n1 2", 1, 0},
        {"entry with few fields", "corvane\n0\n1 2\n", 1, 0},
        {"over-long fields",
         "corvane\n0\n" + longField + " " + longField + " 3 1996 4 abcd Cleared Check 1\n", 1, 0},
        {"huge comment length", "corvane\n0\n 1 1 1996 99999999999 x Cleared Check 1\n", 1, 0},
        {"negative comment length", "corvane\n0\n 1 1 1996 -4 x Cleared Check 1\n", 1, 0},
        {"blank line is skipped, the entries after it kept",
         "corvane\n0\n 1 1 1996 0  Cleared Check 1\n\n 1 2 1996 0  "
         "Cleared Check 1\n",
         1, 2},
        {"end-of-file byte with entries after it is data",
         "corvane\n0\n 1 1 1996 0  Cleared Check 1\n\x1a 1 2 1996 0  "
         "Cleared Check 1\n",
         1, 2},
        {"end-of-file byte at the end", "corvane\n0\n 1 1 1996 0  Cleared Check 1\n\x1a\x1a\n", 1,
         1},
        {"nul inside a line", std::string("corvane\n0\n 1 1 19\0 96 x\n", 24), 1, 0},
        {"protected without password line", "corvanep\n", 1, 0},
        {"protected with garbage lines", "corvanep\nxyz\nabc\n!!!\n", 1, 0},
    };
    // Each row is written raw to its own temporary folder, so no row sees another's file.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        WriteBytes(dir.path() / "d.cor", r.bytes);
        ScriptedHost host;
        Loaded a;
        // This prompt confirms unconditionally, so the protected rows get past the password step.
        Load(host, dir.file("d.cor"), a, [](const std::string&) { return 1; });
        EXPECT_EQ(a.result, r.result);
        EXPECT_EQ(a.entries.count(), r.entries);
        // An empty file has its own message text; every other refusal shows "Error Reading File".
        if (r.result == 0) {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, r.bytes.empty()
                                                 ? "This file is empty: it holds no account."
                                                 : "Error Reading File");
            EXPECT_EQ(host.messages[0].caption, "Error");
        }
        // Whatever survives keeps the field caps of 9, 30 and 19 characters, so the 500-digit
        // fields must never be kept whole.
        for (const Entry& e : ToVector(a.entries)) {
            EXPECT_LE(e.checkNumber.size(), 9u);
            EXPECT_LE(e.comment.size(), 30u);
            EXPECT_LE(e.amount.size(), 19u);
        }
    }
}

// A path that does not exist and a path naming a folder are both refused, with exactly one "Error"
// caption.
TEST(AccountFile, MissingFileOrFolderIsReported) {
    TempDir dir;
    for (const std::string& path : {dir.file("missing.cor"), dir.path().string()}) {
        ScriptedHost host;
        Loaded a;
        Load(host, path, a);
        EXPECT_EQ(a.result, 0);
        ASSERT_EQ(host.captions(), std::vector<std::string>{"Error"}) << path;
    }
}

// The old file's bytes are taken after a good save. Every later save below must fail and leave
// them as they were.
TEST(AccountFile, FailedSaveLeavesTheOldFileUntouched) {
    TempDir dir;
    const std::string path = dir.file("keep.cor");
    DLL<Entry> entries;
    test::Fill(entries, SampleEntries());
    ASSERT_EQ(WriteAccountFile(path, entries, 100, "", 0), 1);
    const std::string before = ReadBytes(path);

    // The disk refuses the bytes half-way (a file size limit works even for root).
    {
        // The current limit is saved so it can be restored right after the write.
        struct rlimit old {};
        ::getrlimit(RLIMIT_FSIZE, &old);
        // With SIGXFSZ ignored, going past the size limit makes the write return an error instead
        // of ending the test process.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        // 64 bytes is less than the full file, so the write is cut off part-way.
        struct rlimit tiny = old;
        tiny.rlim_cur = 64;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
        int result = WriteAccountFile(path, entries, 0, "", 0);
        ::setrlimit(RLIMIT_FSIZE, &old);
        // The handler is restored only after the limit, so the ignored signal covers the whole
        // failing write.
        std::signal(SIGXFSZ, previous);
        EXPECT_EQ(result, 0);
    }
    // A folder in the way of the temporary file's rename target: the rename fails.
    entries.Remove(1);
    // The target name "sub" is the folder itself.
    std::filesystem::create_directory(dir.path() / "sub");
    EXPECT_EQ(WriteAccountFile(dir.file("sub"), entries, 0, "", 0), 0);
    // A folder that does not exist: the temporary file cannot be made.
    EXPECT_EQ(WriteAccountFile(dir.file("nowhere/keep.cor"), entries, 0, "", 0), 0);
    // A read-only file, and a folder without write permission (root may write both).
    if (::geteuid() != 0) {
        // With owner write removed from the file, the save must fail. Root is exempt, hence the
        // euid check.
        std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        EXPECT_EQ(WriteAccountFile(path, entries, 0, "", 0), 0);
        std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        // Without write permission on the folder, no temporary file can be created next to the
        // target.
        std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        EXPECT_EQ(WriteAccountFile(path, entries, 0, "", 0), 0);
        std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
    // All the failed saves together must leave the original bytes intact.
    EXPECT_EQ(ReadBytes(path), before);
    // No temporary files are left behind.
    int files = 0;
    // Only regular files are counted; "sub" is a folder. The one expected file is keep.cor.
    for (const auto& item : std::filesystem::directory_iterator(dir.path()))
        files += item.is_regular_file();
    EXPECT_EQ(files, 1);
}

// Saving through a symlink keeps the link, writes the target, and keeps the target's 0600
// permissions. The expected bytes show that an empty account is just the header line and the
// balance line.
TEST(AccountFile, SaveFollowsLinksAndKeepsPermissions) {
    TempDir dir;
    const std::string real = dir.file("real.cor");
    DLL<Entry> entries;
    ASSERT_EQ(WriteAccountFile(real, entries, 1, "", 0), 1);
    std::filesystem::permissions(real, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write);
    std::filesystem::create_symlink(real, dir.path() / "link.cor");
    ASSERT_EQ(WriteAccountFile(dir.file("link.cor"), entries, 2, "", 0), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.cor"));
    EXPECT_EQ(ReadBytes(real), "corvane\r\r\n2\r\r\n");
    EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

namespace {

// Entries from small pools: whole records repeat, dates and amounts tie often, and some fields
// hold what only the slower parse or the full comparison sorts out.
std::vector<Entry> TyingEntries(std::mt19937& rng, int n) {
    const char* comments[] = {"Rent", "rent", "", "Café", "a b"};
    const std::int32_t types[] = {Check, Deposit, DebitCard, Interest, Unknown};
    const char* amounts[] = {"0", "5", "500", "12x", "999999999999999999"};
    const char* checks[] = {"", "7", "07", "1001", "99999999"};
    const char* months[] = {"1", "2", "12", "40"};
    const char* days[] = {"1", "2", "31"};
    const char* years[] = {"1999", "2001", "5000"};
    // Each pick draws one element at random from the given pool.
    auto pick = [&](auto& pool) { return pool[rng() % std::size(pool)]; };
    std::vector<Entry> out;
    for (int i = 0; i < n; ++i) {
        // After the first entry, about one pick in four copies an earlier entry whole, so
        // identical records occur.
        if (!out.empty() && rng() % 4 == 0) {
            out.push_back(out[rng() % out.size()]);
            continue;
        }
        // The last argument is 0 or 1 at random.
        out.push_back(MakeEntry(pick(types), pick(checks), pick(months), pick(days), pick(years),
                                pick(comments), pick(amounts), static_cast<int>(rng() % 2)));
    }
    return out;
}

} // namespace

// Opening reads the entries straight into date order when the file is saved in it, and sorts
// them otherwise: either way the list, the balance, the password and the messages are what
// reading and then sorting give, for files in order (with repeated records), reversed, random,
// in order but for one entry early or late, protected, with damaged or unusual lines, and into
// a list that already holds entries.
TEST(AccountFile, ReadingInDateOrderGivesWhatReadingThenSortingGives) {
    TempDir dir;
    // The fixed seed makes every round repeatable, so a failing round number can be rerun.
    std::mt19937 rng(23);
    for (int round = 0; round < 90; ++round) {
        // Each round holds between 0 and 119 entries.
        std::vector<Entry> items = TyingEntries(rng, static_cast<int>(rng() % 120));
        auto sorted = [](std::vector<Entry> v) {
            // stable_sort keeps equal entries in their written order, which is the order that
            // reading followed by sorting must reproduce.
            std::stable_sort(v.begin(), v.end(), [](const Entry& a, const Entry& b) {
                return EntryBefore(a, b, SortChronological);
            });
            return v;
        };
        // Shapes 0 and 5 stay sorted, 1 is reversed, 2 is left random, 3 moves the first entry to
        // a random place and 4 moves the last one. For example, round 9 has shape 3.
        const int shape = round % 6;
        if (shape != 2)
            items = sorted(items);
        if (shape == 1)
            std::reverse(items.begin(), items.end());
        // With two or fewer entries a move could not put anything out of place, so it is skipped.
        if ((shape == 3 || shape == 4) && items.size() > 2) { // one entry out of its place
            const std::size_t from = shape == 3 ? 0 : items.size() - 1;
            const std::size_t to = rng() % items.size();
            Entry moved = items[from];
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(from));
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(to), moved);
        }
        DLL<Entry> written;
        test::Fill(written, items);
        // Every fifth round is protected with "pw", and the balance falls between -500 and 499.
        const bool protectedFile = round % 5 == 0;
        std::string bytes = AccountFileBytes(written, static_cast<Cents>(rng() % 1000) - 500,
                                             protectedFile ? "pw" : "", protectedFile ? 1 : 0);
        // Only unprotected rounds are damaged. The insertion goes right after the first line feed
        // past the middle of the bytes, and the tail added at the end has no line feed.
        if (!protectedFile && round % 3 == 0) {
            // A line with a tab and a blank line somewhere in the middle, a cut-off last line.
            const std::size_t at = bytes.find('\n', bytes.size() / 2);
            if (at != std::string::npos)
                bytes.insert(at + 1, "5 1 2 1999 3 a\tb Cleared Check 100\r\n\n");
            bytes += "12 3 4 1999 2 ab Cle";
        }
        const std::string path = dir.file("account.cor");
        WriteBytes(path, bytes);
        // Every seventh round starts both lists with the same entry, so both readers must treat
        // the existing contents alike. Round 0 is both prefilled and protected.
        const bool startFilled = round % 7 == 0;

        ScriptedHost hostA, hostB;
        Loaded a, b;
        if (startFilled) {
            a.entries.Insert(0, items.empty() ? SampleEntries()[0] : items.back());
            b.entries.Insert(0, items.empty() ? SampleEntries()[0] : items.back());
        }
        // List a is read plainly and then sorted; list b comes from the date-order reader.
        // Everything else they return must match.
        a.result = ReadAccountFile(hostA, path, a.entries, a.balance, a.password, a.hasPassword,
                                   Answer(1));
        SortTheEntries(a.entries, SortChronological);
        b.result = ReadAccountChronologically(hostB, path, b.entries, b.balance, b.password,
                                              b.hasPassword, Answer(1));
        ASSERT_EQ(b.result, a.result) << "round " << round;
        ASSERT_EQ(ToVector(b.entries), ToVector(a.entries)) << "round " << round;
        EXPECT_EQ(b.balance, a.balance);
        EXPECT_EQ(b.password, a.password);
        EXPECT_EQ(b.hasPassword, a.hasPassword);
        EXPECT_EQ(hostB.captions(), hostA.captions());
        // Positions work on the list as it came, sorted or not.
        if (b.entries.count() > 1) {
            EXPECT_EQ(b.entries.Get(b.entries.count()), ToVector(a.entries).back());
            EXPECT_EQ(b.entries.Get(1), ToVector(a.entries).front());
        }
    }
}
