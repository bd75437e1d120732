// What a user types, pastes or opens must never damage, lose or lock an account: each case
// goes the way a user goes (a dialog's edit receiving pasted text, File Open, Save).
#include "account/account_state.h"
#include "account/password_dialog.h"
#include "account/purge_dialog.h"
#include "account/purge_form.h"
#include "account/starting_balance_dialog.h"
#include "account/starting_balance_form.h"
#include "entry/customize_comments_dialog.h"
#include "entry/customize_comments_form.h"
#include "entry/entry_dialog.h"
#include "entry/entry_form.h"
#include "model/password_forms.h"
#include "model/scramble.h"
#include "model/text_stream.h"
#include "platform/qt_host.h"
#include "program/account_open_request.h"
#include "program/comment_list.h"
#include "program/new_account_form.h"
#include "program/program_settings.h"
#include "program/recent_files.h"
#include "reminders/add_reminders_dialog.h"
#include "reminders/reminder.h"
#include "shell/new_account_dialog.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <sys/stat.h>

using namespace corvane;
using corvane::test::ReadBytes;
using corvane::test::SampleEntries;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;
using corvane::test::ToVector;
using corvane::test::WriteBytes;

namespace {

// Tab, the 0x1A character and the line feed sit among ordinary text, and the paste check expects
// each to become one space, giving "Rent June 2 ". The literal is split after the hex escape
// because a hex escape would otherwise take the following digit 2 into itself.
const QString kPasted = QStringLiteral("Rent\tJune\x1a"
                                       "2\n");

// True when any character is below 0x20 or is DEL (0x7F); an empty text holds none and gives
// false.
bool HasControl(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// Pastes into every edit of the dialog that is not a password edit.
void PasteIntoEveryEdit(QWidget* dialog) {
    const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
    // An ASSERT in a helper returns only from the helper, so the caller goes on to the next dialog
    // while the test is still marked failed.
    ASSERT_FALSE(edits.isEmpty());
    for (QLineEdit* edit : edits) {
        // Password edits have their own test, which expects control characters to be refused at OK
        // rather than turned into spaces; read-only edits are left out as well.
        if (edit->echoMode() == QLineEdit::Password || edit->isReadOnly())
            continue;
        SCOPED_TRACE(edit->objectName().toStdString());
        edit->setFocus();
        // Emptied first so the pasted text is all the edit holds, whatever the dialog filled in
        // when it was built.
        edit->clear();
        QGuiApplication::clipboard()->setText(kPasted);
        edit->paste();
        EXPECT_FALSE(HasControl(edit->text())) << edit->text().toStdString();
        // left(maxLength) allows for edits with a short limit: an edit limited to 4 characters
        // must hold "Rent", while one with Qt's large default limit keeps the whole expected text.
        EXPECT_EQ(edit->text(), QStringLiteral("Rent June 2 ").left(edit->maxLength()));
    }
}

// Holds everything one File Open touches, so a test can read the shown messages, the recent-file
// list and the loaded account afterwards. Letting it go out of scope ends that open, which
// releases the account's lock.
struct Opened {
    ScriptedHost host;
    RecentFiles recent;
    AccountState state;
    // Stays Failed unless Open gets as far as OpenAccount, so a test whose open aborts early reads
    // a failure.
    OpenOutcome outcome = OpenOutcome::Failed;
    std::string asked; // the stored password the prompt was given
};

// File Open on a path, typing `typed` at the password prompt.
void Open(Opened& o, const std::string& path, const std::string& typed = "") {
    // The path is queued as the open dialog's answer for PrepareOpenRequest. The callback stands
    // in for the password prompt: it records the stored password it is handed and returns 1 only
    // when a PasswordPromptForm holding the typed text reports ok. Unprotected files leave typed
    // at its empty default.
    AccountOpenRequest request;
    o.host.openChoices.push_back(FileChoice{path, std::filesystem::path(path).filename()});
    // An ASSERT in this void helper returns from Open only, leaving outcome at Failed for the
    // caller's own check.
    ASSERT_TRUE(PrepareOpenRequest(request, o.host));
    o.outcome = OpenAccount(o.state, request, o.host, "", o.recent, [&](const std::string& stored) {
        o.asked = stored;
        PasswordPromptForm form(o.host, stored);
        form.password = typed;
        return form.ok() ? 1 : 0;
    });
}

std::string Protected(const std::vector<Entry>& entries, const std::string& password) {
    DLL<Entry> list;
    test::Fill(list, entries);
    // A fixed seed makes the scrambled bytes identical on every run, so byte comparisons and
    // damage at fixed offsets stay repeatable.
    std::minstd_rand pad(2);
    return AccountFileBytes(list, -500, password, 1, &pad);
}

} // namespace

TEST(DataSafety, PastedControlCharactersNeverReachAStoredText) {
    test::TestApp();
    // Each form is declared before the dialog built on it, so it is destroyed after that dialog.
    ScriptedHost host;
    CommentList comments;
    ProgramSettings settings;
    DLL<Entry> entries;
    EntrySession session;
    session.entryList = &entries;
    EntryForm entryForm(host, settings, comments, session);
    EntryDialog entry(entryForm, host, comments);
    CustomizeCommentsForm commentsForm(host, comments);
    CustomizeCommentsDialog customize(commentsForm);
    NewAccountForm newForm(host, "/tmp/");
    NewAccountDialog newAccount(nullptr, newForm);
    ReminderStore store;
    AddRemindersDialog reminder(host, store);
    StartingBalanceForm balanceForm(host, 0);
    StartingBalanceDialog balance(nullptr, balanceForm);
    PurgeForm purgeForm(host, 3);
    PurgeDialog purge(nullptr, purgeForm);
    for (QWidget* dialog : std::initializer_list<QWidget*>{&entry, &customize, &newAccount,
                                                           &reminder, &balance, &purge}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        // Shown so its edits can take focus before the paste, and hidden again before the next
        // dialog.
        dialog->show();
        PasteIntoEveryEdit(dialog);
        dialog->hide();
    }
}

TEST(DataSafety, APastedPasswordWithALineFeedIsRefusedWithAMessage) {
    test::TestApp();
    // One text ends in a line feed and the other holds 0x1A, so both kinds of control character
    // are tried.
    for (const QString& pasted : {QStringLiteral("secret\n"), QStringLiteral("se\x1a")}) {
        ScriptedHost host;
        FilePasswordForm form(host, "", 0);
        FilePasswordDialog dialog(nullptr, form);
        dialog.show();
        // The same text goes into both edits, so password and confirmation agree and the single
        // message can come only from the control character.
        for (const char* name : {"password", "confirmation"}) {
            auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            QGuiApplication::clipboard()->setText(pasted);
            edit->paste();
        }
        dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        // One message, a zero result flag and a dialog still open together show that OK refused
        // the password and left the user free to correct it.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, kPasswordControlMessage);
        EXPECT_EQ(form.resultFlag(), 0);
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST(DataSafety, AnAccountOpensFromAFolderWithAnAccentedName) {
    TempDir dir;
    // What the open dialog gives for ".../Dépenses/Café.cor".
    const QString chosen = QString::fromStdString(dir.path().string()) +
                           QStringLiteral("/D\u00e9penses/Caf\u00e9.cor");
    // FileChoiceFromPath turns the dialog's Unicode path into the byte path the program uses; the
    // next check expects the UTF-8 bytes of both accented names in it.
    const std::string path = FileChoiceFromPath(chosen).path;
    EXPECT_NE(path.find("D\xc3\xa9penses/Caf\xc3\xa9.cor"), std::string::npos);
    // The folder is created under the same UTF-8 name after the path is worked out, so the file is
    // written exactly where that path points.
    std::filesystem::create_directory(dir.path() / "D\xc3\xa9penses");
    DLL<Entry> list;
    test::Fill(list, SampleEntries());
    ASSERT_EQ(WriteAccountFile(path, list, 10, "", 0), 1);

    Opened o;
    Open(o, path);
    ASSERT_EQ(o.outcome, OpenOutcome::Opened);
    EXPECT_EQ(o.state.entries.count(), 4);
    // No message at all: the accented folder must not be reported as unreadable or damaged.
    EXPECT_TRUE(o.host.messages.empty());
    EXPECT_EQ(o.recent.paths(), std::vector<std::string>{path});
    EXPECT_EQ(PathForDisplay(ShownName(o.state)), QStringLiteral("Caf\u00e9.cor")); // the title
    // A changed starting balance gives Save something new to write; SaveAccount returns 1 on
    // success.
    o.state.startingBalance = 20;
    ASSERT_EQ(SaveAccount(o.state, o.host), 1);
    // Saved in place: no second file under an 8-bit name (the open window's lock aside).
    std::vector<std::string> names;
    // Lock files are skipped because o still holds the account open.
    for (const auto& item : std::filesystem::directory_iterator(dir.path() / "D\xc3\xa9penses"))
        if (item.path().extension() != ".lock")
            names.push_back(item.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Caf\xc3\xa9.cor"});

    // A message names the file in the program's 8-bit text.
    std::filesystem::remove(path);
    // After the file is removed, the same open must fail, and its message uses the one-byte form
    // of the accented letter rather than the two UTF-8 bytes the path holds.
    Opened gone;
    Open(gone, path);
    ASSERT_EQ(gone.outcome, OpenOutcome::Failed);
    EXPECT_EQ(gone.host.messages.back().text, "Could not read file Caf\xe9.cor!");
}

TEST(DataSafety, ANewAccountWithAnAccentedNameIsAFileOfThatName) {
    TempDir dir;
    const std::string config = dir.path().string() + "/";
    ScriptedHost host;
    RecentFiles recent;
    AccountOpenRequest request;
    // The new account's name is given in the program's one-byte text; the created path and
    // NewAccountPath must both turn it into its UTF-8 bytes plus ".cor" under the config folder.
    ASSERT_TRUE(PrepareNewRequest(request, NewAccountResult{"Caf\xe9", 0}));
    AccountState state;
    // No password prompt is passed, since a new account is created, not read.
    ASSERT_EQ(OpenAccount(state, request, host, config, recent, nullptr), OpenOutcome::Created);
    EXPECT_EQ(state.path.str(), config + "Caf\xc3\xa9.cor");
    EXPECT_EQ(NewAccountPath(config, "Caf\xe9"), config + "Caf\xc3\xa9.cor");
    ASSERT_EQ(SaveAccount(state, host), 1);
    // Checked under the UTF-8 name, so Save wrote the very file the state's path names.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Caf\xc3\xa9.cor"));
}

TEST(DataSafety, TwoFilesThatDifferInCaseAreTwoRecentFiles) {
    TempDir dir;
    DLL<Entry> list;
    // Different starting balances keep the two files' contents apart.
    ASSERT_EQ(WriteAccountFile(dir.file("home.cor"), list, 1, "", 0), 1);
    ASSERT_EQ(WriteAccountFile(dir.file("Home.cor"), list, 2, "", 0), 1);
    Opened o;
    Open(o, dir.file("home.cor"));
    AccountState second;
    AccountOpenRequest request;
    // The second open reuses o's host and recent list, so both opens add to one list.
    o.host.openChoices.push_back(FileChoice{dir.file("Home.cor"), "Home.cor"});
    ASSERT_TRUE(PrepareOpenRequest(request, o.host));
    ASSERT_EQ(OpenAccount(second, request, o.host, "", o.recent, nullptr), OpenOutcome::Opened);
    // Newest first, with both names kept: paths that differ only in letter case are not merged
    // into one recent entry.
    EXPECT_EQ(o.recent.paths(),
              (std::vector<std::string>{dir.file("Home.cor"), dir.file("home.cor")}));
}

TEST(DataSafety, ALastLineWithoutLineFeedIsKeptThroughOpenAndSave) {
    TempDir dir;
    DLL<Entry> list;
    test::Fill(list, SampleEntries());
    // A plain account with an empty password, so the line ends are not scrambled and can be cut
    // off as bytes.
    std::string bytes = AccountFileBytes(list, -500, "", 0);
    WriteBytes(dir.path() / "edited.cor", bytes.substr(0, bytes.size() - 4)); // no " \r\r\n"
    Opened o;
    Open(o, dir.file("edited.cor"));
    ASSERT_EQ(o.outcome, OpenOutcome::Opened);
    EXPECT_EQ(ToVector(o.state.entries), SampleEntries());
    EXPECT_TRUE(o.host.messages.empty());
    ASSERT_EQ(SaveAccount(o.state, o.host), 1);
    // Save writes the full line end back, so the saved bytes equal the unedited ones exactly.
    EXPECT_EQ(ReadBytes(dir.path() / "edited.cor"), bytes);
}

TEST(DataSafety, DamagedProtectedLinesAreToldAtOpenAndTheOthersKept) {
    TempDir dir;
    std::string bytes = Protected(SampleEntries(), "Secret9");
    // Damage the first entry line (the fourth line of the file).
    std::size_t at = 0;
    // Three line feeds are skipped: the header, the stored password and the starting balance, the
    // layout the hand-built protected files further down also use.
    for (int line = 0; line < 3; ++line)
        at = bytes.find('\n', at) + 1;
    // Ten '#' bytes overwrite the start of the scrambled entry so that line can no longer be read.
    bytes.replace(at, 10, "##########");
    WriteBytes(dir.path() / "locked.cor", bytes);
    Opened o;
    Open(o, dir.file("locked.cor"), "Secret9");
    // One bad line does not fail the open: the account opens without its first entry, and a single
    // "Damaged Account" message reports one unread line.
    ASSERT_EQ(o.outcome, OpenOutcome::Opened);
    const std::vector<Entry> all = SampleEntries();
    const std::vector<Entry> expected(all.begin() + 1, all.end());
    EXPECT_EQ(ToVector(o.state.entries), expected);
    ASSERT_EQ(o.host.messages.size(), 1u);
    EXPECT_EQ(o.host.messages[0].text, UnreadLinesMessage(1));
    EXPECT_EQ(o.host.messages[0].caption, "Damaged Account");
    EXPECT_NE(o.host.messages[0].text.find("1 line of this account could not be read"),
              std::string::npos);
}

TEST(DataSafety, ALongStoredPasswordSurvivesOpenAndSave) {
    TempDir dir;
    // Lengths 15 and 20 and a password with spaces are each written, opened, saved and opened
    // again.
    for (const std::string password : {"fifteen-chars15", "twenty-characters-20", "a b c d e f"}) {
        SCOPED_TRACE(password);
        WriteBytes(dir.path() / "long.cor", Protected(SampleEntries(), password));
        {
            // Closed again before the second open, so its lock is gone.
            Opened o;
            Open(o, dir.file("long.cor"), password);
            ASSERT_EQ(o.outcome, OpenOutcome::Opened);
            ASSERT_EQ(SaveAccount(o.state, o.host), 1);
        }
        Opened again;
        Open(again, dir.file("long.cor"), password);
        // asked is the stored password read from the file the first open saved, so its match shows
        // Save wrote the password back whole.
        EXPECT_EQ(again.asked, password);
        EXPECT_EQ(again.outcome, OpenOutcome::Opened);
        EXPECT_TRUE(again.host.messages.empty());
    }
}

TEST(DataSafety, AnOlderBuildsPasswordWithALineFeedStillOpens) {
    TempDir dir;
    std::minstd_rand pad(9);
    TextWriter out;
    // The header, a stored password ending in a line feed, the balance and one entry are scrambled
    // from one pad in file order.
    out.writeLine("corvanep");
    out.writeLine(ScrambleLine("secret\n", pad));
    out.writeLine(ScrambleLine("0", pad));
    out.write(ScrambleLine(EntryLine(SampleEntries()[0]), pad));
    // The entry's line end is written separately, unscrambled.
    out.write(" \r\n");
    WriteBytes(dir.path() / "old.cor", out.bytes());
    Opened o;
    // Typing the password without its line feed must still open the account.
    Open(o, dir.file("old.cor"), "secret");
    ASSERT_EQ(o.outcome, OpenOutcome::Opened);
    EXPECT_EQ(o.state.entries.count(), 1);
    ASSERT_EQ(SaveAccount(o.state, o.host), 1);
    Opened again;
    Open(again, dir.file("old.cor"), "secret");
    // After Save the stored password reads back as "secret", so the line feed is gone from the
    // file.
    EXPECT_EQ(again.asked, "secret");
    EXPECT_EQ(again.outcome, OpenOutcome::Opened);
}

TEST(DataSafety, ALinkToADeviceOrAPipeIsRefusedWithoutALockBesideIt) {
    TempDir dir;
    // A symbolic link to /dev/zero and a named pipe, both carrying the account extension.
    std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.cor");
    ASSERT_EQ(::mkfifo(dir.file("pipe.cor").c_str(), 0600), 0);
    for (const char* name : {"zero.cor", "pipe.cor"}) {
        SCOPED_TRACE(name);
        Opened o;
        // While the message shows, the window would hold its lock: there is none, beside the
        // device or anywhere.
        std::vector<std::string> locks;
        // The hook runs while each message is shown, when a window would still hold its lock; it
        // looks for a lock beside the device under either name and for any lock in the temporary
        // folder.
        o.host.onMessage = [&](const test::ShownMessage&) {
            for (const char* lock : {"/dev/.zero.lock", "/dev/.zero.cor.lock"})
                if (std::filesystem::exists(lock))
                    locks.push_back(lock);
            for (const auto& item : std::filesystem::directory_iterator(dir.path()))
                if (item.path().extension() == ".lock")
                    locks.push_back(item.path().string());
        };
        Open(o, dir.file(name));
        EXPECT_EQ(o.outcome, OpenOutcome::Failed);
        // Exactly two messages are shown, with these captions in this order.
        EXPECT_EQ(o.host.captions(), (std::vector<std::string>{"Error", "Corvane 95"}));
        ASSERT_FALSE(o.host.messages.empty());
        EXPECT_EQ(o.host.messages[0].text, "This is not an account file: Corvane opens only "
                                           "ordinary files, not folders, devices or pipes.");
        // Nothing was loaded into the account from the device or the pipe.
        EXPECT_EQ(o.state.entries.count(), 0);
        EXPECT_TRUE(locks.empty());
    }
}

// Letters among an amount's digits ("1234t.My" in the register, 12.34 in the balance): the
// line is damaged, in a protected account as in a plain one, and the user is told so.
TEST(DataSafety, ADamagedAmountIsADamagedLineInEitherKindOfAccount) {
    TempDir dir;
    // A register line whose amount field has a letter among its digits.
    const std::string damaged = "1043 6 3 1996 9 Rent June Cleared Check 1234t.My";
    for (int hasPassword : {1, 0}) {
        SCOPED_TRACE(hasPassword ? "protected" : "plain");
        // Seeded again on each pass so both kinds of file start from the same pad.
        std::minstd_rand pad(6);
        TextWriter out;
        // The protected file alone has the password line, and its balance and entries are
        // scrambled; the plain file holds them as written.
        out.writeLine(hasPassword ? "corvanep" : "corvane");
        if (hasPassword)
            out.writeLine(ScrambleLine("Secret9", pad));
        out.writeLine(hasPassword ? ScrambleLine("-500", pad) : std::string("-500"));
        std::vector<std::string> lines = {EntryLine(SampleEntries()[1]), damaged,
                                          EntryLine(SampleEntries()[2])};
        // The damaged line sits between two good ones, so both neighbours must survive the open.
        for (const std::string& line : lines) {
            out.write(hasPassword ? ScrambleLine(line, pad) : line);
            out.write(" \r\n");
        }
        WriteBytes(dir.path() / "damaged.cor", out.bytes());
        Opened o;
        Open(o, dir.file("damaged.cor"), "Secret9");
        ASSERT_EQ(o.outcome, OpenOutcome::Opened);
        // The damaged line is dropped and the good ones keep their order in both kinds of file.
        EXPECT_EQ(ToVector(o.state.entries),
                  (std::vector<Entry>{SampleEntries()[1], SampleEntries()[2]}));
        ASSERT_EQ(o.host.messages.size(), 1u);
        EXPECT_EQ(o.host.messages[0].caption, "Damaged Account");
        EXPECT_EQ(o.host.messages[0].text, UnreadLinesMessage(1));
    }
}
