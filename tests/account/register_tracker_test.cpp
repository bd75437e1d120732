#include "account/editing.h"
#include "account/register_tracker.h"

#include "model/account_file.h"
#include "model/clipboard_format.h"
#include "model/sort.h"
#include "program/frame_context.h"
#include "program/program.h"
#include "support/recording_canvas.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <random>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::RecordingCanvas;
using corvane::test::ScriptedHost;

namespace {

class QuietFrame : public FrameContext {
public:
    ScriptedHost scripted; // every question answered with its first button (OK)
    Program programState;
    Program& program() override { return programState; }
    Host& host() override { return scripted; }
    void setCommandState(CommandGroup) override {}
    void enableCommand(int, bool) override {}
    void checkCommand(int, bool) override {}
    void setStatusText(int, const std::string&) override {}
    void recentFilesChanged() override {}
    void showContextMenu(int, int) override {}
};

// Digits of different widths in every third round, and a wide W.
void SetAdvances(RecordingCanvas& canvas, int round) {
    if (round % 3 == 1)
        for (char d = '0'; d <= '9'; ++d)
            canvas.advances[static_cast<unsigned char>(d)] = 5 + (d - '0') % 4;
    canvas.advances['W'] = 13;
}

// Entries with every kind of cell: all types, junk and large amounts, long and cased comments.
Entry RandomEntry(std::mt19937& rng, bool wild) {
    const std::int32_t types[] = {Check,    ATMWithdrawal, AutomaticWithdrawal, OtherDebit, Deposit,
                                  Interest, OtherIncrease, DebitCard,           Unknown};
    const char* comments[] = {"", "Rent", "rent", "RENT", "Groceries and more", "W", "iiii"};
    const char* junk[] = {"0", "5", "-7", "00012", "1x2"};
    std::string amount = std::to_string(rng() % (rng() % 4 == 0 ? 100000000 : 20000));
    if (wild && rng() % 6 == 0)
        amount = junk[rng() % std::size(junk)];
    return MakeEntry(types[rng() % std::size(types)],
                     std::to_string(rng() % (rng() % 2 ? 10 : 99999)),
                     std::to_string(1 + rng() % 12), std::to_string(1 + rng() % 28),
                     std::to_string(1995 + rng() % 10), comments[rng() % std::size(comments)],
                     amount, static_cast<int>(rng() % 2));
}

void Select(AccountState& state, std::mt19937& rng, int n) {
    for (int i = 0; i < n && state.entries.count() > 0; ++i) {
        const std::int32_t p = 1 + static_cast<std::int32_t>(rng() % state.entries.count());
        Entry e = state.entries.Get(p);
        if (e.selected)
            continue;
        e.selected = 1;
        state.entries.Replace(p, e);
        state.selection.Insert(0, p);
    }
}

// The screen's rows, drawn from the first entry.
std::vector<std::string> Rows(const DLL<Entry>& entries, const RegisterGeometry& g, Cents start,
                              RowAnchors* anchors) {
    RecordingCanvas canvas;
    RunningBalances balances{start, start};
    DrawRows(canvas, g, entries, balances, anchors);
    std::vector<std::string> drawn;
    for (const test::CanvasCall& c : canvas.calls)
        drawn.push_back(std::to_string(static_cast<int>(c.kind)) + " " +
                        std::to_string(c.box.left) + "," + std::to_string(c.box.top) + "," +
                        std::to_string(c.box.right) + "," + std::to_string(c.box.bottom) + " " +
                        c.text);
    return drawn;
}

} // namespace

// A random run of edits (add, modify, delete, toggle cleared, paste, cut, undo, re-sorts, other
// windows resetting the shared widths) on random accounts in every mode: after each step the
// widths and status texts kept from the changes equal those of a whole walk, and painting from
// the noted running sums draws what painting from the first entry draws.
TEST(RegisterTracker, EditsGiveWhatAWholeWalkGives) {
    std::mt19937 rng(14);
    int incremental = 0, steps = 0;
    for (int round = 0; round < 120; ++round) {
        RecordingCanvas canvas;
        SetAdvances(canvas, round);
        const int charWidth = 7;
        QuietFrame frame;
        AccountState state;
        state.path = "account.cor";
        state.sortMode = SortByCheckNumber + round % 7;
        state.startingBalance = static_cast<Cents>(rng() % 2000000) - 1000000;
        if (round % 5 == 4) // a start just past a power of ten: the first balances are narrower
            state.startingBalance = 100000 + static_cast<Cents>(rng() % 3);
        if (round % 20 == 19) // sums that saturate
            state.startingBalance = std::numeric_limits<Cents>::max() - 50000;
        const int n = 1 + static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i)
            state.entries.Insert(0, RandomEntry(rng, true));
        SortTheEntries(state.entries, state.sortMode);
        state.changes.sorted = true;

        ColumnWidths widths{};
        RegisterTracker tracker;
        RowAnchors anchors;
        RefreshRegister(canvas, widths, charWidth, state, tracker, LayoutRefresh::Whole);

        for (int step = 0; step < 60; ++step) {
            auto typed = [&](int count) {
                return [&rng, count, left = count](EntrySession& session) mutable {
                    if (left-- == 0)
                        return EntryOutcome::Cancelled;
                    session.workingEntry = RandomEntry(rng, true);
                    return EntryOutcome::Accepted;
                };
            };
            LayoutRefresh how = LayoutRefresh::FromChanges;
            std::optional<RegisterAccumulator> sortWalk;
            const int op = static_cast<int>(rng() % 12);
            std::string what;
            switch (op) {
            case 0:
            case 1:
                what = "add";
                AddEntries(state, typed(1 + static_cast<int>(rng() % 3)));
                break;
            case 2:
                what = "modify";
                Select(state, rng, 1 + static_cast<int>(rng() % 2));
                ModifyEntries(state, frame, typed(static_cast<int>(rng() % 3)));
                break;
            case 3:
                what = "delete";
                Select(state, rng, 1 + static_cast<int>(rng() % 3));
                DeleteSelected(state, frame);
                break;
            case 4:
            case 5:
                what = "toggle";
                ToggleClearedStatus(
                    state, 1 + static_cast<std::int32_t>(rng() % (state.entries.count() + 1)));
                break;
            case 6: {
                what = "paste";
                std::vector<Entry> pasted;
                for (int i = 1 + static_cast<int>(rng() % 3); i > 0; --i)
                    pasted.push_back(RandomEntry(rng, false));
                frame.scripted.clipboard[kClipFormatCorvane] = BuildCorvaneClipText(pasted);
                PasteClipboard(state, frame);
                break;
            }
            case 7:
                what = "cut";
                Select(state, rng, 1 + static_cast<int>(rng() % 2));
                CutSelected(state, frame);
                break;
            case 8:
                what = "undo";
                UndoDelete(state, frame);
                break;
            case 9:
                what = "sorted again in its mode";
                SortTheEntries(state.entries, state.sortMode);
                state.changes.clear();
                state.changes.described = state.changes.sorted = true;
                break;
            case 10:
                what = "another window reset the widths";
                for (int c = 0; c < kRegisterColumns; ++c)
                    widths[c] = static_cast<int>(rng() % 60);
                how = LayoutRefresh::Unchanged;
                break;
            default:
                if (rng() % 2) {
                    what = "new mode, added up while sorting";
                    const int mode = SortByCheckNumber + static_cast<int>(rng() % 7);
                    sortWalk.emplace(canvas, mode, state.startingBalance,
                                     tracker.cellsKnown(widths, charWidth, state));
                    auto add = [&](const Entry& e) { sortWalk->add(e); };
                    SortAccount(state, mode, EntryVisitor(add));
                    how = LayoutRefresh::Whole;
                } else {
                    what = "start balance";
                    ChangeStartBalance(state, static_cast<Cents>(rng() % 2000000) - 1000000);
                }
                break;
            }
            if (state.entries.count() == 0)
                state.entries.Insert(0, RandomEntry(rng, true)); // keep something to edit
            if (how != LayoutRefresh::Unchanged)
                anchors.clear();

            ColumnWidths expected = widths;
            const RegisterSummary whole =
                SummarizeRegister(canvas, state.sortMode, state.startingBalance, state.entries);
            ApplyWidths(canvas, expected, charWidth, whole);
            bool walked = false;
            const RegisterSummary kept =
                sortWalk ? RefreshRegisterFrom(*sortWalk, canvas, widths, charWidth, state, tracker)
                         : RefreshRegister(canvas, widths, charWidth, state, tracker, how,
                                           [&walked] { walked = true; });
            walked = walked || sortWalk;
            ++steps;
            incremental += walked ? 0 : 1;
            ASSERT_EQ(widths, expected) << "round " << round << " step " << step << " " << what;
            ASSERT_EQ(StatusTexts(state.sortMode, kept),
                      StatusTexts(state.sortMode, state.entries, state.startingBalance))
                << "round " << round << " step " << step << " " << what;

            if (step % 3 == 0) {
                RegisterGeometry g;
                g.width = 600;
                g.height = 5 * g.rowHeight;
                g.sortMode = state.sortMode;
                g.widths = widths;
                g.vPixelOffset =
                    g.rowHeight * static_cast<int>(rng() % (state.entries.count() + 1));
                ASSERT_EQ(Rows(state.entries, g, state.startingBalance, &anchors),
                          Rows(state.entries, g, state.startingBalance, nullptr))
                    << "round " << round << " step " << step;
            }
        }
    }
    // Many edits, even on such small accounts with large amounts, are caught up without a walk.
    EXPECT_GT(incremental, steps / 3);
}

// Painting far down a long list starts from the noted sums near the top row instead of walking
// from the first entry every time.
TEST(RegisterTracker, PaintingStartsNearTheTopRow) {
    DLL<Entry> entries;
    for (int i = 0; i < 5 * RowAnchors::kSpacing; ++i)
        entries.Insert(entries.count(), MakeEntry(i % 2 ? Deposit : Check, "1", "1", "2", "2001",
                                                  "Rent", std::to_string(i % 977), i % 3 == 0));
    RegisterGeometry g;
    g.width = 600;
    g.height = 10 * g.rowHeight;
    g.vPixelOffset = g.rowHeight * (entries.count() - 5);
    RowAnchors anchors;
    const auto plain = Rows(entries, g, 100, nullptr);
    EXPECT_EQ(Rows(entries, g, 100, &anchors), plain);
    EXPECT_EQ(anchors.size(), 5u);
    const RowAnchors::Anchor* a = anchors.nearest(entries.count() - 5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->before, 4 * RowAnchors::kSpacing);
    EXPECT_EQ(Rows(entries, g, 100, &anchors), plain);
}

// An entry that lands before every other one runs on from the starting balance, which may be
// wider than every balance so far: here 10000000.01 after balances of 9999999.00 at most.
TEST(RegisterTracker, AnEntryBeforeAllOthersRunsFromTheStartingBalance) {
    RecordingCanvas canvas;
    AccountState state;
    state.startingBalance = 1000000000;
    for (int i = 0; i < 20; ++i)
        state.entries.Insert(0, MakeEntry(ATMWithdrawal, "", "3", std::to_string(1 + i), "2001",
                                          "Cash", std::to_string(100 + i), 1));
    SortTheEntries(state.entries, SortChronological);
    state.changes.sorted = true;
    ColumnWidths widths{};
    RegisterTracker tracker;
    RefreshRegister(canvas, widths, 7, state, tracker, LayoutRefresh::Whole);
    AddEntries(state, [left = 1](EntrySession& session) mutable {
        if (left-- == 0)
            return EntryOutcome::Cancelled;
        session.workingEntry = MakeEntry(Deposit, "", "1", "1", "1990", "Gift", "1", 1);
        return EntryOutcome::Accepted;
    });
    ColumnWidths expected = widths;
    ApplyWidths(canvas, expected, 7,
                SummarizeRegister(canvas, state.sortMode, state.startingBalance, state.entries));
    bool walked = false;
    RefreshRegister(canvas, widths, 7, state, tracker, LayoutRefresh::FromChanges,
                    [&walked] { walked = true; });
    EXPECT_TRUE(walked);
    EXPECT_EQ(widths[ColBalance], expected[ColBalance]);
    EXPECT_EQ(widths[ColClearedBalance], expected[ColClearedBalance]);
    EXPECT_EQ(widths, expected);
}

namespace {

// Entries whose fields hold what the reader's numbers cannot vouch for: leading zeros, signs,
// letters, long amounts, zero, and comments with tabs, accents and wide letters.
Entry OddEntry(std::mt19937& rng) {
    const std::int32_t types[] = {Check, ATMWithdrawal, Deposit, Interest, DebitCard, Unknown};
    const char* months[] = {"1", "7", "07", "12", "1x", "-3", "+4", "123"};
    const char* days[] = {"1", "09", "28", "31", "x", "0"};
    const char* years[] = {"1999", "2004", "99", "5", "20001", "0000", "19a9", "-1999"};
    const char* checks[] = {"", "0", "007", "1001", "99999999", "12a", "-5"};
    const char* amounts[] = {"0",         "5",
                             "00012",     "1x2",
                             "-7",        "12345678",
                             "123456789", "1234567890123456789",
                             "99999999",  "9223372036854775807"};
    const char* comments[] = {"",           "Rent", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "a\tb",
                              "Café crème", "iiii", "Transfer from savings"};
    auto pick = [&](auto& pool) { return pool[rng() % std::size(pool)]; };
    std::string amount = rng() % 2 ? std::to_string(rng() % 2000000) : pick(amounts);
    return MakeEntry(pick(types), pick(checks), pick(months), pick(days), pick(years),
                     pick(comments), amount, static_cast<int>(rng() % 2));
}

} // namespace

// Opening adds the widths and status numbers up while the entries are read (or, for a file out
// of date order, while they are sorted), taking the numbers the reader worked out: the result
// is what a whole walk over the list gives after reading and sorting it, for odd fields,
// digits of one width and of several, and widths that were wider or narrower before.
TEST(OpeningLayout, GivesWhatAWholeWalkAfterReadingGives) {
    test::TempDir dir;
    std::mt19937 rng(5);
    for (int round = 0; round < 120; ++round) {
        RecordingCanvas canvas;
        SetAdvances(canvas, round);
        canvas.advances['\t'] = 80;
        canvas.advances[0xE9] = 11;
        // Signs and letters in number fields wider than digits: a field taken for digits alone
        // by mistake would measure too narrow.
        for (char c : {'x', 'a', '-', '+'})
            canvas.advances[static_cast<unsigned char>(c)] = 19;
        std::vector<Entry> items;
        const int n = round % 10 == 0 ? 0 : 1 + static_cast<int>(rng() % 80);
        for (int i = 0; i < n; ++i)
            items.push_back(round % 2 ? OddEntry(rng) : RandomEntry(rng, true));
        if (round % 4 != 3) // in date order, as saves write it; otherwise as they came
            std::stable_sort(items.begin(), items.end(), [](const Entry& a, const Entry& b) {
                return EntryBefore(a, b, SortChronological);
            });
        DLL<Entry> written;
        test::Fill(written, items);
        const Cents start = static_cast<Cents>(rng() % 200000) - 100000;
        const bool protectedFile = round % 5 == 0;
        const std::string path = dir.file("open.cor");
        ASSERT_EQ(WriteAccountFile(path, written, start, protectedFile ? "pw" : "",
                                   protectedFile ? 1 : 0),
                  1);
        auto yes = [](const std::string&) { return 1; };
        ColumnWidths before{};
        for (int& w : before)
            w = static_cast<int>(rng() % 150);

        AccountState expected;
        ScriptedHost hostA;
        std::string password;
        int hasPassword = 0;
        ASSERT_EQ(ReadAccountFile(hostA, path, expected.entries, expected.startingBalance, password,
                                  hasPassword, yes),
                  1);
        SortTheEntries(expected.entries, SortChronological);
        ColumnWidths expectedWidths = before;
        const RegisterSummary whole =
            SummarizeRegister(canvas, SortChronological, start, expected.entries);
        ApplyWidths(canvas, expectedWidths, 7, whole);

        AccountState opened;
        ScriptedHost hostB;
        OpeningLayout layout(canvas);
        ASSERT_EQ(ReadAccountChronologically(hostB, path, opened.entries, opened.startingBalance,
                                             password, hasPassword, yes, &layout),
                  1);
        ASSERT_NE(layout.walk(), nullptr);
        RegisterTracker tracker;
        ColumnWidths widths = before;
        const RegisterSummary summary =
            RefreshRegisterFrom(*layout.walk(), canvas, widths, 7, opened, tracker);
        EXPECT_EQ(test::ToVector(opened.entries), test::ToVector(expected.entries));
        EXPECT_EQ(widths, expectedWidths) << "round " << round;
        EXPECT_EQ(summary.widest, whole.widest) << "round " << round;
        EXPECT_EQ(StatusTexts(SortChronological, summary),
                  StatusTexts(SortChronological, expected.entries, start))
            << "round " << round;
    }
}
