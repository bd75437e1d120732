// Reconciles month after month as a user does them, with the account saved and opened again in
// between: what one reconcile left outstanding is listed by the next, whichever way it cleared.
#include "account/account_state.h"
#include "account/editing.h"
#include "account/reconcile_command.h"
#include "account/statement_import.h"
#include "entry/entry_form.h"
#include "program/account_open_request.h"
#include "program/commands.h"
#include "program/frame_context.h"
#include "program/program.h"
#include "program/recent_files.h"
#include "statement/import_fixture.h"
#include "statement/import_preview_form.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::RecordingFrame;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;
using List = ReconcileForm::List;

namespace {

// Where a row of the window is, by its comment; rowCount when not listed.
std::size_t RowOf(const ReconcileForm& form, List list, const std::string& comment) {
    for (std::size_t r = 0; r < form.rowCount(list); ++r)
        if (form.cellText(list, r, ReconcileForm::ColComment) == comment)
            return r;
    return form.rowCount(list);
}

// How the check outstanding at the November reconcile clears in December.
enum class Clears { TickedInTheReconcile, ByAnImport, ByHandInTheRegister };

class ReconcileSequenceTest : public ::testing::TestWithParam<Clears> {
protected:
    void SetUp() override {
        AccountState& state = *m_state;
        state.path = dir.file("Home.cor");
        state.fileName = "Home.cor";
        state.startingBalance = 80000;
        test::Fill(state.entries,
                   {MakeEntry(Deposit, "none", "11", "2", "2026", "Pay", "65000", 0),
                    MakeEntry(Check, "101", "11", "25", "2026", "Plumber", "20000", 0),
                    MakeEntry(DebitCard, "none", "12", "3", "2026", "Books", "001", 0)});
    }

    // Saved, closed, and opened again.
    void Reopen() {
        ASSERT_EQ(SaveAccount(*m_state, frame.scripted), 1);
        m_state->guard = AccountGuard{};
        auto opened = std::make_unique<AccountState>();
        AccountOpenRequest request;
        request.openExisting = true;
        request.path = dir.file("Home.cor");
        request.title = "Home.cor";
        RecentFiles recent;
        ASSERT_EQ(OpenAccount(*opened, request, frame.scripted, "", recent,
                              [](const std::string&) { return 1; }),
                  OpenOutcome::Opened);
        m_state = std::move(opened);
    }

    // Entries > Reconcile...: the start as proposed (checked by start) with this balance typed.
    void Reconcile(const std::string& balance,
                   const std::function<void(ReconcileStartForm&)>& start,
                   const std::function<void(ReconcileForm&)>& window) {
        ReconcileAccount(
            *m_state, frame,
            [&](ReconcileStartForm& form) {
                start(form);
                form.type(ReconcileStartForm::kIdBalance, balance);
                return form.accept();
            },
            window);
    }

    TempDir dir;
    RecordingFrame frame;
    std::unique_ptr<AccountState> m_state = std::make_unique<AccountState>();
};

TEST_P(ReconcileSequenceTest, WhatWasOutstandingIsListedUntilAReconcileFinishesWithIt) {
    frame.scripted.date = {2026, 12, 1};
    auto state = [this]() -> AccountState& { return *m_state; };
    // November: the pay is on the statement, the plumber's check is not yet.
    Reconcile(
        "1450.00",
        [](ReconcileStartForm& start) {
            start.type(ReconcileStartForm::kIdMonth, "11");
            start.type(ReconcileStartForm::kIdDay, "30");
        },
        [](ReconcileForm& form) {
            form.toggle(List::Credits, RowOf(form, List::Credits, "Pay"));
            EXPECT_EQ(FormatWideMoney(form.startingBalance()), "800.00");
            EXPECT_TRUE(form.finish());
        });
    ASSERT_EQ(state().side.lastReconcile, (ReconcileMark{{2026, 11, 30}, 145000}));
    Reopen();

    // The check clears in December.
    switch (GetParam()) {
    case Clears::TickedInTheReconcile:
        break;
    case Clears::ByAnImport: {
        StatementLine line;
        line.date = {2026, 12, 4};
        line.amount = -20000;
        line.checkNumber = "101";
        line.fitId = "C101";
        StatementAccount statement;
        statement.id = "1";
        statement.lines = {line};
        ImportPreviewForm preview(frame.scripted, statement, StatementFormat::Ofx, state().entries,
                                  state().startingBalance, state().side);
        ASSERT_EQ(preview.rows()[0].proposed, ImportDecision::Match);
        preview.ok();
        ApplyImport(state(), frame, preview.changes());
        break;
    }
    case Clears::ByHandInTheRegister:
        ToggleClearedStatus(state(), frame, 2);
        break;
    }
    Reopen();

    // December: starts where November ended, the check listed; ticked, then Finish Later.
    const bool clearedBefore = GetParam() != Clears::TickedInTheReconcile;
    Reconcile(
        "1249.99",
        [](ReconcileStartForm& start) {
            // A month's last day is followed by the next month's last day.
            EXPECT_EQ(start.text(ReconcileStartForm::kIdMonth), "12");
            EXPECT_EQ(start.text(ReconcileStartForm::kIdDay), "31");
        },
        [&](ReconcileForm& form) {
            EXPECT_EQ(FormatWideMoney(form.startingBalance()), "1450.00");
            const std::size_t check = RowOf(form, List::Debits, "Plumber");
            ASSERT_LT(check, form.rowCount(List::Debits));
            EXPECT_EQ(form.ticked(List::Debits, check), clearedBefore);
            if (!clearedBefore)
                form.toggle(List::Debits, check);
            // Amounts as the register shows them.
            EXPECT_EQ(form.cellText(List::Debits, RowOf(form, List::Debits, "Books"),
                                    ReconcileForm::ColAmount),
                      "0.01");
            EXPECT_TRUE(form.finishLater());
        });
    Reopen();

    // Opened again: still listed, ticked, and it can be unticked and ticked again.
    Reconcile(
        "1249.99", [](ReconcileStartForm&) {},
        [&](ReconcileForm& form) {
            EXPECT_EQ(FormatWideMoney(form.startingBalance()), "1450.00");
            const std::size_t check = RowOf(form, List::Debits, "Plumber");
            ASSERT_LT(check, form.rowCount(List::Debits));
            EXPECT_TRUE(form.ticked(List::Debits, check));
            form.toggle(List::Debits, check);
            EXPECT_EQ(FormatWideMoney(form.clearedBalance()), "1450.00");
            form.toggle(List::Debits, check);
            form.toggle(List::Debits, RowOf(form, List::Debits, "Books"));
            EXPECT_EQ(FormatWideMoney(form.difference()), "0.00");
            EXPECT_TRUE(form.finish());
        });
    Reopen();

    // January: December's end is the start, and nothing of November comes back.
    Reconcile(
        "1249.99",
        [](ReconcileStartForm& start) {
            EXPECT_EQ(start.text(ReconcileStartForm::kIdMonth), "1");
            EXPECT_EQ(start.text(ReconcileStartForm::kIdDay), "31");
        },
        [&](ReconcileForm& form) {
            EXPECT_EQ(FormatWideMoney(form.startingBalance()), "1249.99");
            EXPECT_EQ(form.rowCount(List::Debits) + form.rowCount(List::Credits), 0u);
            form.cancel();
        });
}

INSTANTIATE_TEST_SUITE_P(December, ReconcileSequenceTest,
                         ::testing::Values(Clears::TickedInTheReconcile, Clears::ByAnImport,
                                           Clears::ByHandInTheRegister));

// The ending balance is a plain amount or it is refused with the entry dialog's message; a
// comma is never read as a decimal mark nor dropped where it cannot be a thousands separator.
TEST(ReconcileStartBalance, APlainAmountOrTheEntryDialogsMessage) {
    struct Case {
        const char* typed;
        bool accepted;
        Cents cents;
    };
    const Case cases[] = {
        {"1245.50", true, 124550},      {"1,245.50", true, 124550}, {"-1,245.50", true, -124550},
        {"1,234,567", true, 123456700}, {"0.01", true, 1},          {"1245", true, 124500},
        {"1245,50", false, 0},          {"1,2450", false, 0},       {",245.50", false, 0},
        {"12345,678.00", false, 0},     {"1,245.5,", false, 0},     {"1.245,50", false, 0},
    };
    for (const Case& c : cases) {
        ScriptedHost host;
        host.date = {2026, 12, 1};
        ReconcileStartForm form(host, AccountSideFile{});
        form.type(ReconcileStartForm::kIdBalance, c.typed);
        EXPECT_EQ(form.accept(), c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_EQ(form.balance(), c.cents) << c.typed;
            EXPECT_TRUE(host.messages.empty()) << c.typed;
        } else {
            ASSERT_EQ(host.messages.size(), 1u) << c.typed;
            EXPECT_EQ(host.messages[0].text, EntryForm::kAmountMessage) << c.typed;
        }
    }
}

// The statement date offered after a reconcile.
TEST(ReconcileStartDate, AMonthsLastDayStepsToTheNextMonthsLastDay) {
    const std::pair<Date, Date> steps[] = {
        {{2026, 11, 30}, {2026, 12, 31}}, {{2026, 12, 31}, {2027, 1, 31}},
        {{2027, 1, 31}, {2027, 2, 28}},   {{2028, 2, 29}, {2028, 3, 31}},
        {{2027, 2, 28}, {2027, 3, 31}},   {{2026, 11, 15}, {2026, 12, 15}},
        {{2027, 1, 30}, {2027, 2, 28}},
    };
    for (const auto& [from, to] : steps)
        EXPECT_EQ(MonthAfter(from), to) << from.year << "-" << from.month << "-" << from.day;
}

} // namespace
