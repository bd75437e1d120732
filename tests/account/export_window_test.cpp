/*
 * Tests File > Export as a user reaches it from the frame's menu bar. SetUp writes a three-entry
 * account, queues it as the host's open choice and opens it with CmdOpen, so one account window is
 * active. Each test then queues a save choice on the scripted host and triggers the menu item
 * found by its text. One test compares the written CSV with ExportCsv over the window's current
 * entries, and also checks the file mode and the confirmation message. The other points at a
 * missing directory and expects only a write failure.
 */
#include "account/account_window.h"
#include "export/account_export.h"
#include "model/account_file.h"
#include "program/commands.h"
#include "program/program.h"
#include "shell/frame_window.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;

namespace {

class ExportWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestApp();
        program.configDirectory = dir.path().string() + "/";
        frame = std::make_unique<CorvaneFrame>(program, host, FrameOptions{0, false, {}});
        frame->show();
        DLL<Entry> list;
        // The first two entries carry a trailing 1 and appear as Cleared Yes in the export; the
        // third does not. The comment is given as a single byte and comes out as UTF-8 in the CSV.
        test::Fill(list, {MakeEntry(Check, "101", "1", "5", "2026", "Rent", "90000", 1),
                          MakeEntry(Deposit, "", "1", "2", "2026", "Pay, January", "250000", 1),
                          MakeEntry(DebitCard, "", "1", "9", "2026", "Caf\xE9", "450")});
        ASSERT_EQ(WriteAccountFile(dir.file("Checking.cor"), list, 10000, "", 0), 1);
        // The host answers the open dialog that CmdOpen raises with this queued choice.
        host.openChoices.push_back(FileChoice{dir.file("Checking.cor"), "Checking.cor"});
        frame->onCommand(CmdOpen);
        window = frame->activeAccountWindow();
        ASSERT_NE(window, nullptr);
    }

    // File > Export... as the user picks it from the menu bar.
    void chooseExport() {
        // The first menu bar action's menu is taken as File; items are matched by their text,
        // including the & mnemonic marker.
        QMenu* file = frame->menuBar()->actions().front()->menu();
        ASSERT_NE(file, nullptr);
        for (QAction* a : file->actions())
            if (a->text() == "E&xport...") {
                ASSERT_TRUE(a->isEnabled());
                a->trigger();
                return;
            }
        FAIL() << "no Export item in the File menu";
    }

    TempDir dir;
    Program program;
    ScriptedHost host;
    std::unique_ptr<CorvaneFrame> frame;
    AccountWindow* window = nullptr;
};

} // namespace

TEST_F(ExportWindowTest, ExportsTheRegisterInItsCurrentOrder) {
    window->onCommand(CmdSortByComments);
    const std::string path = dir.file("Checking.csv");
    host.saveChoices.push_back(FileChoice{path, "Checking.csv"});
    chooseExport();
    // The count includes SetUp's open request, so the export is the second request.
    ASSERT_EQ(host.fileRequests.size(), 2u); // the open, then the export
    EXPECT_EQ(host.fileRequests[1].title, "Export");
    const std::string csv = test::ReadBytes(path);
    EXPECT_EQ(csv,
              ExportCsv(ExportSource{window->state().entries, 10000, dir.file("Checking.cor")}));
    // By comment: Café, Pay, Rent; the balances still run by date.
    EXPECT_EQ(csv, "Date,Check,Type,Comment,Debit,Credit,Amount,Cleared,Balance\r\n"
                   "2026-01-09,,Debit Card,Caf\xC3\xA9,4.50,,-4.50,No,1695.50\r\n"
                   "2026-01-02,,Deposit,\"Pay, January\",,2500.00,2500.00,Yes,2600.00\r\n"
                   "2026-01-05,101,Check,Rent,900.00,,-900.00,Yes,1700.00\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Only the owner may read and write the exported file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, "Exported 3 entries to Checking.csv.");
    // Exporting changes nothing in the account.
    EXPECT_EQ(window->state().modified, 0);
}

TEST_F(ExportWindowTest, AFailedExportSaysSo) {
    // The gone subdirectory is never created, so writing the file fails.
    host.saveChoices.push_back(FileChoice{dir.file("gone/Checking.journal"), "Checking.journal"});
    chooseExport();
    ASSERT_FALSE(host.messages.empty());
    EXPECT_TRUE(host.messages.back().text.starts_with("Could not write file Checking.journal."));
    for (const auto& m : host.messages)
        EXPECT_EQ(m.text.find("Exported"), std::string::npos);
}
