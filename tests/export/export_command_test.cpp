/*
 * Runs ExportAccount against a ScriptedHost, which answers the save dialog and choice prompts from
 * queued answers and records the dialog requests, messages and offered choices. exportTo queues
 * one save answer for a path and runs the command. It returns 1 when a file was written, and 0
 * when the user cancelled or the export was refused or failed. request() passes the sample
 * entries, the account's path and a callback whose on/off calls land in workingCalls. source()
 * lets a test build the expected bytes from the same entries and starting balance.
 */
#include "export/account_export.h"
#include "export/export_command.h"
#include "export_fixture.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace corvane;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;

namespace {

class ExportCommandTest : public ::testing::Test {
protected:
    void SetUp() override { test::Fill(entries, test::ExportSampleEntries()); }

    int exportTo(const std::string& path) {
        host.saveChoices.push_back(
            FileChoice{path, std::filesystem::path(path).filename().string()});
        return ExportAccount(host, request());
    }
    ExportRequest request() {
        return ExportRequest{entries, test::kExportSampleStartingBalance, account, "Joint.cor",
                             [this](bool on) { workingCalls.push_back(on); }};
    }
    ExportSource source() {
        return ExportSource{entries, test::kExportSampleStartingBalance, account,
                            Date{2026, 12, 12}};
    }
    // Keeps the permission bits together with setuid, setgid and sticky, dropping the file-type
    // bits; a failed stat fails the test.
    static unsigned ModeOf(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }

    TempDir dir;
    // Must stay after dir: members are built in declaration order, and this initializer calls
    // dir.file.
    std::string account = dir.file("Joint.cor");
    DLL<Entry> entries;
    ScriptedHost host;
    std::vector<bool> workingCalls;
};

} // namespace

TEST_F(ExportCommandTest, OffersTheThreeFormatsInTheSaveDialog) {
    // With no save answer queued the dialog counts as cancelled: nothing is written and no message
    // appears.
    EXPECT_EQ(ExportAccount(host, request()), 0); // cancelled
    ASSERT_EQ(host.fileRequests.size(), 1u);
    const FileDialogRequest& r = host.fileRequests[0];
    EXPECT_EQ(r.title, "Export");
    // As the host joins them: "name (pattern);;All Files (*)".
    EXPECT_EQ(r.filterName + " (" + r.filterPattern + ")",
              "CSV for spreadsheets (*.csv);;QIF (*.qif);;Ledger journal (*.journal *.ledger)");
    EXPECT_EQ(r.defaultExtension, "csv");
    EXPECT_TRUE(r.promptOverwrite);
    // The suggested path is the account's path with .cor replaced by the default csv extension.
    EXPECT_EQ(r.initialPath, dir.file("Joint.csv"));
    EXPECT_TRUE(host.messages.empty());
    // Working is never switched on when the user cancels.
    EXPECT_TRUE(workingCalls.empty());
}

TEST_F(ExportCommandTest, TheExtensionChoosesTheFormatAndANewFileIsTheOwnersOnly) {
    const std::pair<const char*, ExportFormat> cases[] = {
        {"taxes.csv", ExportFormat::Csv},
        {"Money.QIF", ExportFormat::Qif},
        {"books.journal", ExportFormat::Ledger},
        {"books.ledger", ExportFormat::Ledger},
    };
    for (const auto& [name, format] : cases) {
        const std::string path = dir.file(name);
        EXPECT_EQ(exportTo(path), 1) << name;
        EXPECT_EQ(test::ReadBytes(path), ExportBytes(format, source())) << name;
        EXPECT_EQ(ModeOf(path), 0600u) << name;
        ASSERT_FALSE(host.messages.empty());
        // 11 is the sample's entry count; the message quotes the file name, not the full path.
        EXPECT_EQ(host.messages.back().text, "Exported 11 entries to " + std::string(name) + ".");
        EXPECT_EQ(host.messages.back().icon, MessageIcon::Information);
    }
    // Each successful export makes one on call followed by one off call, four exports in all.
    EXPECT_EQ(workingCalls,
              (std::vector<bool>{true, false, true, false, true, false, true, false}));
}

TEST_F(ExportCommandTest, ReplacingAFileKeepsItsMode) {
    const std::string path = dir.file("shared.csv");
    test::WriteBytes(path, "old");
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(exportTo(path), 1);
    // An existing file keeps its 0644 instead of taking the 0600 given to new files.
    EXPECT_EQ(ModeOf(path), 0644u);
    EXPECT_EQ(test::ReadBytes(path), ExportCsv(source()));
}

TEST_F(ExportCommandTest, AskForTheFormatWhenTheExtensionNamesNone) {
    const std::string path = dir.file("export.txt");
    // Answers are indexes into the offered choices, so 1 picks QIF and 3 picks Cancel.
    host.choiceAnswers.push_back(1); // QIF
    EXPECT_EQ(exportTo(path), 1);
    EXPECT_EQ(host.lastChoices,
              (std::vector<std::string>{"&CSV", "&QIF", "&Ledger journal", "Cancel"}));
    EXPECT_EQ(test::ReadBytes(path), ExportQif(source()));

    const std::string other = dir.file("other.txt");
    host.choiceAnswers.push_back(3); // Cancel
    EXPECT_EQ(exportTo(other), 0);
    // Cancelling at the format prompt creates no file.
    EXPECT_FALSE(std::filesystem::exists(other));
}

TEST_F(ExportCommandTest, NeverWritesOverAnAccount) {
    // The account gets contents so the test can show they survive. another.cor does not exist, so
    // its refusal comes from the name alone.
    test::WriteBytes(account, "corvane\r\r\n0\r\r\n");
    for (const std::string& path : {account, dir.file("another.cor")}) {
        host.messages.clear();
        EXPECT_EQ(exportTo(path), 0);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].text.find("is an account file"), std::string::npos);
    }
    EXPECT_EQ(test::ReadBytes(account), "corvane\r\r\n0\r\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("another.cor")));
}

// A name that leads to an account through a link is refused as the account's own name is; a
// new file made through a dangling link is the owner's alone, as every new export is.
TEST_F(ExportCommandTest, LinksAreFollowedBeforeTheCheckAndTheMode) {
    const std::string account = "corvane\r\r\n0\r\r\n";
    test::WriteBytes(dir.file("other.cor"), account);
    // renamed-account has no .cor in its name, so only its contents mark it as an account, and its
    // link must still be refused.
    test::WriteBytes(dir.file("renamed-account"), "corvanep\r\r\n3 abc\r\r\n");
    std::filesystem::create_symlink(dir.file("other.cor"), dir.file("report.csv"));
    std::filesystem::create_symlink(dir.file("renamed-account"), dir.file("report2.csv"));
    for (const char* name : {"report.csv", "report2.csv"}) {
        host.messages.clear();
        EXPECT_EQ(exportTo(dir.file(name)), 0) << name;
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].text.find("leads to an account file"), std::string::npos);
    }
    EXPECT_EQ(test::ReadBytes(dir.file("other.cor")), account);
    EXPECT_EQ(test::ReadBytes(dir.file("renamed-account")), "corvanep\r\r\n3 abc\r\r\n");

    std::filesystem::create_symlink(dir.file("made-through-link.csv"), dir.file("dangling.csv"));
    EXPECT_EQ(exportTo(dir.file("dangling.csv")), 1);
    // The link stays a link; the export is written to the file it points at.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("dangling.csv")));
    EXPECT_EQ(ModeOf(dir.file("made-through-link.csv")), 0600u);
    EXPECT_EQ(test::ReadBytes(dir.file("made-through-link.csv")), ExportCsv(source()));
}

// A failed write says so, never "Exported", and leaves nothing behind.
TEST_F(ExportCommandTest, AFailedWriteIsReportedAndLeavesNothing) {
    const std::string missing = dir.file("no such folder/taxes.csv");
    EXPECT_EQ(exportTo(missing), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Export");
    EXPECT_TRUE(host.messages[0].text.starts_with("Could not write file taxes.csv.  Nothing was "
                                                  "exported."));
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);

    // Skipped for root, whom file modes do not stop.
    if (::geteuid() != 0) { // root writes anywhere
        std::filesystem::create_directory(dir.file("locked"));
        ::chmod(dir.file("locked").c_str(), 0500);
        host.messages.clear();
        EXPECT_EQ(exportTo(dir.file("locked/taxes.csv")), 0);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_TRUE(host.messages[0].text.starts_with("Could not write file"));
        // The locked folder must stay empty: a failed write leaves no partial or temporary file.
        EXPECT_TRUE(std::filesystem::is_empty(dir.file("locked")));
    }
    // A file the user may not write stays as it was.
    const std::string readOnly = dir.file("kept.csv");
    test::WriteBytes(readOnly, "kept");
    ::chmod(readOnly.c_str(), 0444);
    if (::geteuid() != 0) {
        host.messages.clear();
        EXPECT_EQ(exportTo(readOnly), 0);
        // The read-only file keeps its old bytes after the refused write.
        EXPECT_EQ(test::ReadBytes(readOnly), "kept");
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_TRUE(host.messages[0].text.starts_with("Could not write file kept.csv"));
    }
}

// A folder where the export would go is left as it was, with nothing beside it.
TEST_F(ExportCommandTest, AFolderInTheWayIsReportedAndLeftAlone) {
    // A target whose name the folder takes but whose save cannot be renamed over it: a folder.
    const std::string folder = dir.file("taken.csv");
    std::filesystem::create_directory(folder);
    EXPECT_EQ(exportTo(folder), 0);
    // The export fails, and the folder keeps its name and stays empty. The temp folder then holds
    // nothing else, not even the account file, which the fixture never creates.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1u); // the folder alone: no temporary, no placeholder
}
