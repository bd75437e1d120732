// A register kept by keyboard and mouse alone, through the real frame and dialogs.
#include "account/account_window.h"
#include "program/commands.h"
#include "program/program.h"
#include "shell/frame_window.h"
#include "support/dialog_script.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

using namespace corvane;
using corvane::test::Click;
using corvane::test::DialogScript;
using corvane::test::ReadBytes;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;
using corvane::test::Type;

// Runs CmdNew through a DialogScript that answers each modal dialog in turn, addressing controls
// by numeric id. The test passes only if all five steps were used and the scripted host showed no
// message.
TEST(EndToEnd, NewAccountThreeEntriesSaveCloseAndReopen) {
    test::TestApp();
    TempDir dir;
    Program program;
    program.configDirectory = dir.path().string() + "/";
    ScriptedHost host;
    CorvaneFrame frame(program, host, FrameOptions{0, false, {}});
    frame.show();

    DialogScript script;
    script.then([](QWidget* d) { // New Account
        EXPECT_EQ(d->windowTitle(), "New Account");
        Type(d, 173, "Home");
        Type(d, 172, "100");
        Click(d, 170);
    });
    script.then([](QWidget* d) { // the first entry: a check
        EXPECT_EQ(d->windowTitle(), "Add Account Entries");
        Click(d, 80);
        Type(d, 100, "101");
        Type(d, 101, "12.34");
        Click(d, 92);
    });
    script.then([](QWidget* d) { // a deposit
        Click(d, 85);
        Type(d, 101, "50");
        Click(d, 92);
    });
    script.then([](QWidget* d) { // an ATM withdrawal
        Click(d, 82);
        Type(d, 101, "20");
        Click(d, 92);
    });
    script.then([](QWidget* d) { Click(d, 2); }); // Quit with nothing typed
    // script.finished() is checked right after onCommand returns, so the whole New Account and
    // entry sequence must run inside that one call; the steps are therefore queued and started
    // first.
    script.start();
    frame.onCommand(CmdNew);
    EXPECT_TRUE(script.finished());
    for (const auto& m : host.messages)
        ADD_FAILURE() << "message: " << m.text;

    AccountWindow* window = frame.activeAccountWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Home.cor");
    EXPECT_EQ(window->state().entries.count(), 3);
    // The entries were only typed, never written, so the window starts out modified.
    EXPECT_EQ(window->state().modified, 1);

    frame.onCommand(CmdSave);
    // Saving clears the modified flag; the expected bytes store amounts in cents, so 12.34 becomes
    // 1234 and the starting 100 becomes 10000.
    EXPECT_EQ(window->state().modified, 0);
    // Today is 12/12/2026 for the scripted host; one day's entries go by check number, then type.
    // An entry typed without a comment keeps "none".
    EXPECT_EQ(ReadBytes(dir.path() / "Home.cor"),
              "corvane\r\r\n10000\r\r\n"
              "none 12 12 2026 4 none UnCleared ATMWithdrawal 2000 \r\r\n"
              "none 12 12 2026 4 none UnCleared Deposit 5000 \r\r\n"
              "101 12 12 2026 4 none UnCleared Check 1234 \r\r\n");
    frame.onCommand(CmdClose);
    EXPECT_TRUE(frame.accountWindows().isEmpty());
    EXPECT_TRUE(host.messages.empty()) << "an unmodified window closes without asking";

    // Reopens through the first recent-file slot, which the test expects to hold Home.cor after
    // the save and close.
    frame.onCommand(CmdRecent1);
    window = frame.activeAccountWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->state().entries.count(), 3);
    EXPECT_EQ(window->state().startingBalance, 10000);
    // The running balance after the last entry: 100 - 20 + 50 - 12.34.
    RunningBalances balances{window->state().startingBalance, window->state().startingBalance};
    for (int p = 1; p <= window->state().entries.count(); ++p)
        balances.balance = AddCents(balances.balance, EntryEffect(window->state().entries.Get(p)));
    EXPECT_EQ(balances.balance, 11766);
    EXPECT_EQ(frame.statusText(1), "3 Transactions/3 Uncleared");
    // The cleared figure equals the starting balance, since none of the three entries is cleared.
    EXPECT_EQ(frame.statusText(2), "Cleared: 100.00");
}
