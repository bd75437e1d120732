/*
 * Tests the account file format and the save beneath it. Random entries go through
 * AccountFileBytes and ParseAccountBytes and must read back as the writer meant them. Damaged
 * plain and password-protected files must keep every line that still reads and count the rest.
 * ReadAccountFile must refuse links to devices, pipes, folders and oversized files. The save tests
 * drive WriteAccountFile and WriteFileAtomically through POSIX calls (fork, a file-size limit,
 * mkfifo, flock) to check that abandoned temporaries are removed, attributes kept, dangling links
 * followed and devices left alone; file-name conversion is checked last.
 */
#include "model/account_file.h"
#include "model/atomic_file.h"
#include "model/file_identity.h"
#include "model/password_forms.h"
#include "model/scramble.h"
#include "model/storable.h"
#include "model/text_stream.h"
#include "platform/ansi_text.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::SampleEntries;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;
using corvane::test::ToVector;
using corvane::test::WriteBytes;

namespace {

// Uses a fixed balance of -5.00 and a pad generator seeded with 3, so the same entries and
// password always give the same bytes.
std::string FileOf(const std::vector<Entry>& list, const std::string& password, int hasPassword) {
    DLL<Entry> entries;
    test::Fill(entries, list);
    std::minstd_rand pad(3);
    return AccountFileBytes(entries, -500, password, hasPassword, &pad);
}

// Everything ParseAccountBytes hands back for one file, with the entries copied out of the list.
struct Parsed {
    int result = 0;
    std::vector<Entry> entries; // in the reader's order: the file's last entry first
    Cents balance = 0;
    std::string password;
    int hasPassword = 0;
    AccountReadReport report;
};

// Runs ParseAccountBytes over the bytes. The default prompt returns 1 for any stored password, so
// protected files open without a typed password.
Parsed Parse(
    const std::string& bytes, const PasswordPrompt& prompt = [](const std::string&) { return 1; }) {
    Parsed p;
    DLL<Entry> entries;
    p.result =
        ParseAccountBytes(bytes, entries, p.balance, p.password, p.hasPassword, prompt, &p.report);
    p.entries = ToVector(entries);
    return p;
}

// The lines of a file without their line ends, and the file made again from such lines.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each line ends in "\r\r\n". Text after the last such end is not returned, so Join(Lines(b))
    // drops a cut-off last line.
    for (std::size_t end; (end = bytes.find("\r\r\n", start)) != std::string::npos; start = end + 3)
        lines.push_back(bytes.substr(start, end - start));
    return lines;
}
std::string Join(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\r\n";
    return bytes;
}

} // namespace

// Whatever an entry holds (any byte, any type code), the line the writer makes reads back as
// the entry the writer meant, and a second write gives the same bytes.
TEST(AccountWriter, NeverWritesARecordThatReadsBackDifferently) {
    // A fixed seed, so every run makes the same 400 rounds.
    std::minstd_rand rng(8);
    // Up to max bytes, each in 1 to 255, so NUL never appears.
    auto anyText = [&](std::size_t max) {
        std::string s;
        for (std::size_t n = rng() % (max + 1); n > 0; --n)
            s += static_cast<char>(1 + rng() % 255);
        return s;
    };
    // Each byte has a 3 in 4 chance of becoming a digit.
    auto someText = [&](std::size_t max) {
        // Mostly ordinary text with now and then a control character or a blank.
        std::string s = anyText(max);
        for (char& c : s)
            if (rng() % 4)
                c = static_cast<char>('0' + rng() % 10);
        return s;
    };
    for (int round = 0; round < 400; ++round) {
        std::vector<Entry> written;
        for (int i = 0; i < 6; ++i) {
            Entry e;
            // Two types in three fall in 100 to 107; the rest are any number below 1000.
            e.type = rng() % 3 ? static_cast<std::int32_t>(100 + rng() % 8)
                               : static_cast<std::int32_t>(rng() % 1000);
            e.cleared = static_cast<std::int32_t>(rng() % 3);
            e.checkNumber = someText(9);
            e.month = someText(3);
            e.day = someText(3);
            e.year = someText(5);
            e.comment = round % 2 ? anyText(30) : someText(30);
            e.amount = someText(19);
            written.push_back(e);
        }
        // Each set of entries is written both without and with a password.
        for (int hasPassword : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "round " << round << " password " << hasPassword);
            const std::string password = anyText(20);
            const std::string bytes = FileOf(written, password, hasPassword);
            Parsed back = Parse(bytes);
            ASSERT_EQ(back.result, 1);
            EXPECT_EQ(back.report.unreadLines, 0);
            EXPECT_EQ(back.balance, -500);
            std::vector<Entry> read = back.entries;
            ASSERT_EQ(read.size(), written.size());
            // The reader returns the file's last entry first, so reversing lines the entries up
            // with written.
            std::reverse(read.begin(), read.end());
            for (std::size_t i = 0; i < read.size(); ++i) {
                // The read entry must equal StorableEntry(written), the writer's form of it, and
                // must then fit the file and hold no control character.
                EXPECT_EQ(read[i], StorableEntry(written[i])) << EntryLine(written[i]);
                EXPECT_TRUE(EntryFitsFile(read[i]));
                for (std::string_view field :
                     {read[i].checkNumber.view(), read[i].month.view(), read[i].day.view(),
                      read[i].year.view(), read[i].comment.view(), read[i].amount.view()})
                    EXPECT_FALSE(HasControlChar(field));
            }
            if (hasPassword) {
                // The stored password comes back with its control characters removed.
                EXPECT_EQ(back.password, RemoveControlChars(password));
            }
            // Writing what was read, with the same pad seed, gives back identical bytes, so a
            // second write never changes the file.
            EXPECT_EQ(FileOf(read, back.password, back.hasPassword), bytes);
        }
    }
}

TEST(AccountWriter, KeepsEveryEntryAUserCanMake) {
    for (const Entry& e : SampleEntries())
        EXPECT_TRUE(EntryFitsFile(e)) << EntryLine(e);
    // What the file cannot hold is what a paste or an old file must not bring in.
    EXPECT_FALSE(EntryFitsFile(MakeEntry(Check, "1", "123", "1", "1996", "", "1")));
    EXPECT_FALSE(EntryFitsFile(MakeEntry(Check, "1", "1", "1", "12345", "", "1")));
    EXPECT_FALSE(EntryFitsFile(MakeEntry(Check, "1 2", "1", "1", "1996", "", "1")));
    EXPECT_FALSE(EntryFitsFile(MakeEntry(Check, "1", "1", "1", "1996", "a\nb", "1")));
}

TEST(AccountReader, EveryEntryThatCanBeReadIsKeptAndTheRestCounted) {
    // plain holds a header, the balance and four entries at indexes 0 to 5. The protected file
    // adds a password line after the header, so its balance is at 2 and its entries at 3 to 6.
    const std::vector<std::string> plain = Lines(FileOf(SampleEntries(), "", 0));
    const std::vector<std::string> locked = Lines(FileOf(SampleEntries(), "Secret9", 1));
    auto without = [](std::vector<std::string> lines, std::size_t i) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        return lines;
    };
    auto replaced = [](std::vector<std::string> lines, std::size_t i, std::string line) {
        lines[i] = std::move(line);
        return lines;
    };
    // Searching back from before the final terminator finds the end of the second-to-last line, so
    // start is where the last line begins; keep bytes of that line remain.
    auto cutLast = [](std::string bytes, std::size_t keep) {
        std::size_t start = bytes.rfind("\r\r\n", bytes.size() - 4) + 3;
        return bytes.substr(0, start + keep);
    };
    // What a damaged amount looks like: "1234t.My" in the register.
    const std::string damagedLine = "1043 6 3 1996 9 Rent June Cleared Check 1234t.My";
    // The same record with a decimal point in its amount.
    const std::string pointLine = "1043 6 3 1996 9 Rent June Cleared Check 12.34";
    std::minstd_rand pad(4);
    auto scrambled = [&](const std::string& line) { return ScrambleLine(line, pad); };
    // Index 5 is plain's last entry line.
    const std::string lastDamaged = Join(replaced(plain, 5, damagedLine + " "));
    struct Row {
        const char* name;
        std::string bytes;
        int entries;
        int unread;
    };
    // Each row gives the file bytes, the entries expected to be read and the lines expected to be
    // counted unread. A missing final line end or final blank is tolerated, and a blank line is
    // skipped without being counted. Two lines run together lose both entries but count as one
    // unread line, and a damaged balance line costs no entry.
    const Row rows[] = {
        {"plain, whole", Join(plain), 4, 0},
        {"plain, last line without line feed", Join(plain).substr(0, Join(plain).size() - 3), 4, 0},
        {"plain, last line without its space either", Join(plain).substr(0, Join(plain).size() - 4),
         4, 0},
        {"plain, last line cut short", cutLast(Join(plain), 20), 3, 1},
        {"plain, blank line in the middle", Join(replaced(plain, 3, "")) + plain[3] + "\r\r\n", 4,
         0},
        {"plain, balance without line feed", "corvane\r\r\n-500", 0, 0},
        {"protected, whole", Join(locked), 4, 0},
        {"protected, a damaged line in the middle", Join(replaced(locked, 4, "garbage ")), 3, 1},
        {"protected, a line cut in half", Join(replaced(locked, 3, locked[3].substr(0, 40) + " ")),
         3, 1},
        {"protected, two lines run together",
         Join(replaced(without(locked, 4), 3, locked[3] + locked[4])), 2, 1},
        {"protected, last line without line feed", Join(locked).substr(0, Join(locked).size() - 3),
         4, 0},
        {"protected, last line without its space either",
         Join(locked).substr(0, Join(locked).size() - 4), 4, 0},
        {"protected, last line cut short", cutLast(Join(locked), 50), 3, 1},
        {"protected, damaged balance line", Join(replaced(locked, 2, "xyz")), 4, 1},
        // Letters among the digits of an amount: the line cannot be trusted, in either form.
        {"plain, a damaged amount", Join(replaced(plain, 3, damagedLine + " ")), 3, 1},
        {"plain, an amount with a point", Join(replaced(plain, 3, pointLine + " ")), 3, 1},
        {"plain, a damaged amount on a last line without line feed",
         lastDamaged.substr(0, lastDamaged.size() - 3), 3, 1},
        {"protected, a damaged amount", Join(replaced(locked, 4, scrambled(damagedLine) + " ")), 3,
         1},
        {"protected, an amount with a point", Join(replaced(locked, 4, scrambled(pointLine) + " ")),
         3, 1},
        {"plain, damaged balance line", Join(replaced(plain, 1, "-5x0")), 4, 1},
        {"protected, balance line with letters", Join(replaced(locked, 2, scrambled("-5x0"))), 4,
         1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Parsed p = Parse(r.bytes);
        ASSERT_EQ(p.result, 1);
        EXPECT_EQ(static_cast<int>(p.entries.size()), r.entries);
        EXPECT_EQ(p.report.unreadLines, r.unread);
        // Rows whose balance line is damaged are not held to the -5.00 balance.
        if (std::string(r.name).find("balance line") == std::string::npos) {
            EXPECT_EQ(p.balance, -500);
        }
        // Whatever is kept must be one of the sample entries unchanged, so a damaged line never
        // turns into a different entry.
        for (const Entry& e : p.entries) {
            bool known = false;
            for (const Entry& f : SampleEntries())
                known = known || e == f;
            EXPECT_TRUE(known) << EntryLine(e);
        }
    }
}

TEST(AccountReader, PasswordsWithControlCharactersFromOlderBuildsStillOpen) {
    // What an older build wrote when a pasted line feed, CR or 0x1A went into the password:
    // the character itself inside the scrambled password line.
    for (const std::string password : {"ab\ncd", "abc\x1a", "ab\rcd", "\nabc", "ab\r\ncd"}) {
        SCOPED_TRACE(password);
        std::minstd_rand pad(5);
        // Builds the file by hand: the protected header, then the scrambled password, balance and
        // entries, each entry line ending in " \r\n" rather than going through AccountFileBytes.
        TextWriter out;
        out.writeLine("corvanep");
        out.writeLine(ScrambleLine(password, pad));
        out.writeLine(ScrambleLine("-500", pad));
        for (const Entry& e : SampleEntries()) {
            out.write(ScrambleLine(EntryLine(e), pad));
            out.write(" \r\n");
        }
        // The prompt must accept both the password with its control characters and the same text
        // without them.
        for (const std::string& typed : {password, RemoveControlChars(password)}) {
            ScriptedHost host;
            std::string asked;
            Parsed p = Parse(out.bytes(), [&](const std::string& stored) {
                asked = stored;
                PasswordPromptForm form(host, stored);
                form.password = typed;
                return form.ok() ? 1 : 0;
            });
            // The prompt receives the stored password with its control characters intact.
            EXPECT_EQ(asked, password);
            ASSERT_EQ(p.result, 1);
            EXPECT_TRUE(host.messages.empty());
            EXPECT_EQ(p.entries.size(), 4u);
            EXPECT_EQ(p.report.unreadLines, 0);
            EXPECT_EQ(p.balance, -500);
            // What the account keeps, and so what the next save writes, holds none of them.
            EXPECT_EQ(p.password, RemoveControlChars(password));
        }
    }
}

TEST(AccountReader, RefusesWhatIsNotAnOrdinaryFileOfAnAccountsSize) {
    TempDir dir;
    // A link to a character device, a pipe, a folder, and a sparse file one byte over
    // kReadFileLimit, all with the account suffix.
    std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.cor");
    ASSERT_EQ(::mkfifo(dir.file("pipe.cor").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.path() / "folder.cor");
    {
        // Sparse: as large as it claims, without using the disk.
        int fd = ::open(dir.file("huge.cor").c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kReadFileLimit) + 1), 0);
        ::close(fd);
    }
    // Pairs each name with a phrase that the single error message must contain.
    const std::pair<const char*, const char*> rows[] = {
        {"zero.cor", "not an account file"},
        {"pipe.cor", "not an account file"},
        {"folder.cor", "not an account file"},
        {"huge.cor", "far larger"},
    };
    for (auto [name, says] : rows) {
        SCOPED_TRACE(name);
        ScriptedHost host;
        DLL<Entry> entries;
        // The balance starts at 7 so the test can check that the refusal leaves it alone, like the
        // empty entry list.
        Cents balance = 7;
        std::string password;
        int hasPassword = 0;
        EXPECT_EQ(ReadAccountFile(host, dir.file(name), entries, balance, password, hasPassword,
                                  [](const std::string&) { return 1; }),
                  0);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].text.find(says), std::string::npos) << host.messages[0].text;
        EXPECT_EQ(entries.count(), 0);
        EXPECT_EQ(balance, 7);
        std::string bytes;
        EXPECT_FALSE(ReadWholeFile(dir.file(name), bytes)); // the settings files' reader too
    }
}

namespace {

// The names in the folder, sorted so lists compare whatever order the directory gives.
std::vector<std::string> Names(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(dir.path()))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// A save killed half-way (here by the file size limit's signal) leaves its temporary file; the
// next save or open beside it removes it.
TEST(AtomicSave, WhatAKilledSaveLeftIsRemovedByTheNextSave) {
    TempDir dir;
    const std::string path = dir.file("home.cor");
    DLL<Entry> entries;
    // 200 entries, so the file outgrows the 4096-byte limit set in the child.
    for (int i = 0; i < 200; ++i)
        entries.Insert(0, SampleEntries()[static_cast<std::size_t>(i % 4)]);
    ASSERT_EQ(WriteAccountFile(path, entries, 1, "", 0), 1);
    const std::string before = test::ReadBytes(path);
    // The save runs in a child, so the size-limit signal kills only the child.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit tiny {};
        ::getrlimit(RLIMIT_FSIZE, &tiny);
        tiny.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
        // SIGXFSZ gets its default action, so a write past the limit ends the process instead of
        // failing with an error.
        std::signal(SIGXFSZ, SIG_DFL);
        WriteAccountFile(path, entries, 2, "", 0);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(Names(dir).size(), 2u) << "the killed save left its temporary file";
    // The killed save never touched the account file itself.
    EXPECT_EQ(test::ReadBytes(path), before);

    ScriptedHost host;
    DLL<Entry> read;
    Cents balance = 0;
    std::string password;
    int hasPassword = 0;
    // No prompt is needed because the file has no password; opening it removes the temporary.
    ASSERT_EQ(ReadAccountFile(host, path, read, balance, password, hasPassword, nullptr), 1);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"home.cor"});
}

TEST(AtomicSave, OnlyTemporariesNoRunningSaveHoldsAreRemoved) {
    TempDir dir;
    // A child that exits at once and is reaped gives a pid with no running process.
    pid_t dead = ::fork();
    if (dead == 0)
        ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    // Stems for this process, its parent and the dead child. elsewhere is the dead pid as text,
    // used inside other-host names.
    const std::string mine = SaveTemporaryStem(::getpid());
    const std::string alive = SaveTemporaryStem(::getppid()); // another process that runs
    const std::string gone = SaveTemporaryStem(dead);
    const std::string elsewhere = std::to_string(dead);
    // Writes a file; an old one gets a modification time two hours back.
    auto make = [&](const std::string& name, bool old) {
        WriteBytes(dir.path() / name, "partial");
        if (old) {
            auto when = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
            std::filesystem::last_write_time(dir.path() / name, when);
        }
    };
    make(gone + "aaaaaa", false);                                    // its process is gone
    make(mine + "bbbbbb", false);                                    // a save running now
    make(mine + "cccccc", true);                                     // locked below
    make(alive + "iiiiii", true);                                    // its process runs
    make(".corvane-save-otherhost-" + elsewhere + "-dddddd", false); // another host's, fresh
    make(".corvane-save-otherhost-" + elsewhere + "-eeeeee", true);  // another host's, stale
    make(".corvane-save-FfFfF1", false);                             // an older build's, fresh
    make(".corvane-save-GgGgG2", true);                              // an older build's, stale
    make("notes.txt", true);
    // Names that only look like a save's: a user's own files, however old.
    make(".corvane-save-notes", true);
    make(".corvane-save-my-notes.txt", true);
    make(gone + "aaaaaaa", true);
    make(gone + "aa-aaa", true);
    make(".corvane-save-other host-" + elsewhere + "-jjjjjj", true);
    make(".corvane-save-otherhost-0" + elsewhere + "-kkkkkk", true);
    // Another running copy writing a temporary holds its lock, however old the file looks.
    int held = ::open((dir.path() / (mine + "cccccc")).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // An exclusive lock on this process's old temporary.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // Three files go: the dead process's own temporary, plus the other host's stale one and the
    // older build's stale one. Fresh foreign temporaries stay, as do locked ones, those of a live
    // process and names that do not parse as temporaries.
    EXPECT_EQ(RemoveAbandonedSavesBeside(dir.file("home.cor")), 3);
    std::vector<std::string> expected = {
        ".corvane-save-FfFfF1",
        mine + "bbbbbb",
        mine + "cccccc",
        alive + "iiiiii",
        ".corvane-save-otherhost-" + elsewhere + "-dddddd",
        "notes.txt",
        ".corvane-save-notes",
        ".corvane-save-my-notes.txt",
        gone + "aaaaaaa",
        gone + "aa-aaa",
        ".corvane-save-other host-" + elsewhere + "-jjjjjj",
        ".corvane-save-otherhost-0" + elsewhere + "-kkkkkk",
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir), expected);
    ::close(held);

    // A save removes them too, and leaves nothing of its own. The old one of this process
    // stays although nothing holds it now: its process runs.
    make(gone + "hhhhhh", false);
    DLL<Entry> entries;
    // Besides its own home.cor, the save removes the fresh temporary whose process is gone.
    ASSERT_EQ(WriteAccountFile(dir.file("home.cor"), entries, 0, "", 0), 1);
    expected.push_back("home.cor");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir), expected);
}

TEST(AtomicSave, TheNamesOfSaveTemporariesAreReadExactly) {
    // A name, whether it parses, and the host and pid expected from it.
    struct Row {
        std::string name;
        bool matches;
        std::string host;
        long pid;
    };
    // Taken from the rows: the pid runs from 1 to 2147483647 with no leading zero; the host is
    // non-empty, has no dash and has at most 64 characters; the suffix is exactly six letters or
    // digits. The prefix followed only by six such characters parses as an older build's name with
    // pid 0.
    const Row rows[] = {
        {".corvane-save-desk-4242-a1B2c3", true, "desk", 4242},
        {".corvane-save-my.host_1-1-zzzzzz", true, "my.host_1", 1},
        {".corvane-save-AbC123", true, "", 0}, // an older build's
        {".corvane-save-desk-2147483647-a1B2c3", true, "desk", 2147483647},
        {".corvane-save-desk-2147483648-a1B2c3", false, "", 0},
        {".corvane-save-desk-99999999999999999999-a1B2c3", false, "", 0},
        {".corvane-save-desk-0-a1B2c3", false, "", 0},
        {".corvane-save-desk-042-a1B2c3", false, "", 0},
        {".corvane-save-desk--a1B2c3", false, "", 0},
        {".corvane-save--42-a1B2c3", false, "", 0},
        {".corvane-save-de-sk-42-a1B2c3", false, "", 0},
        {".corvane-save-desk-42-a1B2c", false, "", 0},
        {".corvane-save-desk-42-a1B2c3d", false, "", 0},
        {".corvane-save-desk-42-a1.2c3", false, "", 0},
        {".corvane-save-desk-4x2-a1B2c3", false, "", 0},
        {".corvane-save-" + std::string(65, 'h') + "-42-a1B2c3", false, "", 0},
        {".corvane-save-" + std::string(64, 'h') + "-42-a1B2c3", true, std::string(64, 'h'), 42},
        {".corvane-save-notes", false, "", 0},
        {".corvane-save-", false, "", 0},
        {"corvane-save-desk-42-a1B2c3", false, "", 0},
        {SaveTemporaryStem(77) + "Q1w2E3", true, "", 77},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::optional<SaveTemporaryName> parsed = ParseSaveTemporaryName(r.name);
        ASSERT_EQ(parsed.has_value(), r.matches);
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->pid, r.pid);
        // Older-build names and the stem row expect no particular host.
        if (!r.host.empty()) {
            EXPECT_EQ(parsed->host, r.host);
        }
    }
}

// The file a save writes has the owner, group and mode of the one it replaces; a new one is
// made 0600 (it holds someone's finances), or with the attributes remembered for it.
TEST(AtomicSave, KeepsModeOwnerAndGroup) {
    TempDir dir;
    const std::string path = dir.file("home.cor");
    // A 022 umask for the test, with the previous one restored afterwards.
    const mode_t mask = ::umask(022);
    for (mode_t mode : {0600, 0640, 0660, 0604}) {
        WriteBytes(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        // With empty attributes the replaced file's mode is kept exactly, including 0660's group
        // write bit that the 022 umask would otherwise clear.
        AtomicSave save = WriteFileAtomically(path, "new", FileAttributes{});
        EXPECT_TRUE(save.written);
        EXPECT_TRUE(save.ownerKept);
        EXPECT_EQ(AttributesOf(path).mode, mode);
    }
    std::filesystem::remove(path);
    DLL<Entry> entries;
    ASSERT_EQ(WriteAccountFile(path, entries, 0, "", 0), 1);
    // A new account file is 0600 whatever the umask allows.
    EXPECT_EQ(AttributesOf(path).mode, 0600u);
    // The program's own files get what the umask gives.
    ASSERT_TRUE(WriteFileAtomically(dir.file("Recent.ini"), "x"));
    // 0644 is 0666 less the 022 umask.
    EXPECT_EQ(AttributesOf(dir.file("Recent.ini")).mode, 0644u);
    // Attributes known in advance apply when there is no file to copy them from.
    FileAttributes remembered;
    remembered.known = true;
    remembered.mode = 0640;
    remembered.uid = ::geteuid();
    remembered.gid = ::getegid();
    std::filesystem::remove(path);
    EXPECT_TRUE(WriteFileAtomically(path, "again", remembered).written);
    EXPECT_EQ(AttributesOf(path).mode, 0640u);
    ::umask(mask);

    // Only root can give a file to another owner.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving files to other users needs root";
    // Owner and group ids that need not belong to any user.
    ASSERT_EQ(::chown(path.c_str(), 54321, 54322), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
    AtomicSave save = WriteFileAtomically(path, "by root", FileAttributes{});
    EXPECT_TRUE(save.written);
    EXPECT_TRUE(save.ownerKept);
    const FileAttributes now = AttributesOf(path);
    EXPECT_EQ(now.uid, 54321u);
    EXPECT_EQ(now.gid, 54322u);
    EXPECT_EQ(now.mode, 0660u);
}

// Saving through a link whose target is missing for a moment (a synced folder) creates the
// target, and the link stays a link.
TEST(AtomicSave, ThroughADanglingLinkCreatesItsTarget) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "synced");
    // A relative target, resolved from the link's folder, naming a file that is not there yet.
    std::filesystem::create_symlink("synced/home.cor", dir.path() / "home.cor");
    // A second link to the first, so the save follows two links.
    std::filesystem::create_symlink(dir.file("home.cor"), dir.path() / "chain.cor");
    DLL<Entry> entries;
    test::Fill(entries, SampleEntries());
    ASSERT_EQ(WriteAccountFile(dir.file("chain.cor"), entries, 1, "", 0), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "home.cor"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "chain.cor"));
    // The target holds exactly the bytes AccountFileBytes gives for the same entries and balance.
    EXPECT_EQ(test::ReadBytes(dir.path() / "synced/home.cor"), AccountFileBytes(entries, 1, "", 0));
    EXPECT_EQ(AttributesOf(dir.file("synced/home.cor")).mode, 0600u);
    // Both names lead to the same canonical path.
    EXPECT_EQ(CanonicalAccountPath(dir.file("home.cor")),
              CanonicalAccountPath(dir.file("synced/home.cor")));

    // A target in a folder that is not there cannot be made: the save fails, the link stays.
    std::filesystem::create_symlink("gone/home.cor", dir.path() / "lost.cor");
    // WriteAccountFile reports 0 on failure.
    EXPECT_EQ(WriteAccountFile(dir.file("lost.cor"), entries, 1, "", 0), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "lost.cor"));
}

TEST(AtomicSave, NeverReplacesADeviceOrPipe) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe.cor").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", dir.path() / "null.cor");
    DLL<Entry> entries;
    // Both saves are refused with 0, and the pipe stays a pipe.
    EXPECT_EQ(WriteAccountFile(dir.file("pipe.cor"), entries, 1, "", 0), 0);
    EXPECT_EQ(WriteAccountFile(dir.file("null.cor"), entries, 1, "", 0), 0);
    EXPECT_TRUE(std::filesystem::is_fifo(dir.path() / "pipe.cor"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(FileNames, AreFileSystemBytesAndShowIn8BitTextWhereTheyCan) {
    const std::pair<std::string, std::string> shown[] = {
        {"Caf\xc3\xa9.cor", "Caf\xe9.cor"},
        {"\xe2\x82\xac.cor", "\x80.cor"},           // the euro sign has an 8-bit byte
        {"\xe6\x97\xa5\xe6\x9c\xac.cor", "??.cor"}, // these have none
        {"\xf0\x9f\x98\x80", "?"},                  // nor has a four-byte character
        {"\xff\xfe.cor", "??.cor"},                 // bytes that are not UTF-8
        {"a\xc3", "a?"},                            // cut inside a character
        {"\xc0\xaf", "??"},                         // an over-long form of "/"
    };
    // Each byte string maps to 8-bit text. A character with no 8-bit form gives one "?", and so
    // does each byte that is not read as part of a character.
    for (const auto& [bytes, text] : shown)
        EXPECT_EQ(FileNameToAnsi(bytes), text) << bytes;
    EXPECT_EQ(AnsiToFileName("Caf\xe9"), "Caf\xc3\xa9");
    EXPECT_EQ(AnsiToFileName("\x80"), "\xe2\x82\xac");
    // All 255 non-zero byte values, turned into a file name and back, come back unchanged.
    std::string every;
    for (int c = 1; c < 256; ++c)
        every += static_cast<char>(c);
    EXPECT_EQ(FileNameToAnsi(AnsiToFileName(every)), every);
}
