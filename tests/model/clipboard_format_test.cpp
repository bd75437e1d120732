/*
 * Tests the Corvane clipboard text, the plain tab-separated text and the type digits, then copy,
 * cut and paste through a ScriptedHost that holds the clipboard and records messages. Built texts
 * are compared character by character and parsed back. Malformed and foreign records check that
 * parsing bounds each field and drops records with bad dates or amounts.
 */
#include "model/account_file.h"
#include "model/clipboard_format.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::Fill;
using corvane::test::MakeEntry;
using corvane::test::ScriptedHost;
using corvane::test::ToVector;

namespace {

// PasteEntries must show exactly this text, trailing blank included, with the caption Error.
const char* kUnsupported =
    "Unsupported Clipboard Format, Corvane can only paste entries cut out of a Corvane "
    "Document.  Use Cut Entries or Copy Entries to Cut or Copy Corvane Formatted Entries. ";

// Odd i gives a Check and even i a Deposit, with check numbers 101 to 106, day i of January 1996,
// comments e1 to e6 and amounts of i*100 cents.
std::vector<Entry> Six() {
    std::vector<Entry> entries;
    for (int i = 1; i <= 6; ++i)
        entries.push_back(MakeEntry(i % 2 ? Check : Deposit, std::to_string(100 + i), "1",
                                    std::to_string(i), "1996", "e" + std::to_string(i),
                                    std::to_string(i * 100)));
    return entries;
}

// Each position is inserted at the front of the selection, so the last position given comes first
// in it.
void Select(DLL<Entry>& entries, DLL<std::int32_t>& selection, std::vector<int> positions) {
    for (int p : positions) {
        Entry e = entries.Get(p);
        e.selected = 1;
        entries.Replace(p, e);
        selection.Insert(0, p);
    }
}

} // namespace

// The text starts with a blank and ends with "9", so an empty list gives " 9". Each record has two
// leading characters, the second being the type digit, then check number, month, day, year,
// comment and amount, each ended by a carriage return. Empty fields stay as bare carriage returns.
TEST(ClipboardFormat, CorvaneTextLayout) {
    std::vector<Entry> entries = {
        MakeEntry(Check, "1043", "6", "3", "1996", "Rent June", "1234", 1),
        MakeEntry(Deposit, "", "12", "31", "1999", "", "000"),
    };
    EXPECT_EQ(BuildCorvaneClipText(entries),
              " 11\r1043\r6\r3\r1996\rRent June\r1234\r25\r\r12\r31\r1999\r\r000\r9");
    EXPECT_EQ(BuildCorvaneClipText({}), " 9");
}

// The nine types map to '1' to '9' in table order; '0', letters, blank and carriage return all
// read back as Unknown.
TEST(ClipboardFormat, TypeDigitsBothWays) {
    const std::int32_t types[] = {Check,    ATMWithdrawal, AutomaticWithdrawal, OtherDebit, Deposit,
                                  Interest, OtherIncrease, DebitCard,           Unknown};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(TypeClipDigit(types[i]), '1' + i);
        EXPECT_EQ(TypeFromClipDigit(static_cast<char>('1' + i)), types[i]);
    }
    for (char odd : {'0', 'a', ' ', '\r'})
        EXPECT_EQ(TypeFromClipDigit(odd), Unknown);
}

// Columns are register text, debit, credit, short date and comment, with CR LF after each line.
// Unknown lands in the credit column like a Deposit. Amounts are cent strings, so "50000" gives
// 500.00 and "5" gives .05.
TEST(ClipboardFormat, PlainTextColumns) {
    std::vector<Entry> entries = {
        MakeEntry(Check, "1043", "6", "3", "1996", "Rent June", "1234"),
        MakeEntry(Deposit, "", "7", "10", "2005", "Pay", "50000"),
        MakeEntry(Unknown, "", "1", "1", "2001", "?", "5"),
    };
    EXPECT_EQ(BuildPlainClipText(entries), " Check (1043) \t12.34\t\t6/3/96\tRent June\r\n"
                                           "Deposit\t\t500.00\t7/10/05\tPay\r\n"
                                           "Unknown\t\t.05\t1/1/01\t?\r\n");
}

TEST(ClipboardFormat, ParsesWhatItBuilds) {
    std::vector<Entry> entries = Six();
    entries[1].cleared = 1;
    entries[2].type = Unknown;
    entries[3].comment = "with  spaces ";
    EXPECT_EQ(ParseCorvaneClipText(BuildCorvaneClipText(entries)), entries);
}

// A 100-character check number, comment or amount is cut to 9, 30 or 19 characters and its record
// kept, but a 100-character month drops the record. Without the closing "9" the complete record is
// still read, while a record cut off mid-field yields nothing.
TEST(ClipboardFormat, MalformedDataNeverReadsPastTheEnd) {
    struct Row {
        const char* name;
        std::string data;
        std::size_t entries;
    };
    const std::string longField(100, '7');
    // The nul row passes length 21 so that the string keeps the embedded NUL and the bytes after
    // it.
    const Row rows[] = {
        {"empty", "", 0},
        {"space only", " ", 0},
        {"no closing nine", " 11\r1\r1\r1\r1996\rx\r5\r", 1},
        {"record cut short", " 11\r1\r1\r1\r1996\rx", 0},
        {"digits only", " 1", 0},
        {"one digit then end", " 11", 0},
        {"nul inside", std::string(" 11\r1\r1\0\r1\r1996\rx\r5\r9", 21), 0},
        {"over-long check number, comment and amount are cut",
         " 11\r" + longField + "\r1\r1\r1996\r" + longField + "\r" + longField + "\r9", 1},
        {"over-long month is left out", " 11\r1\r" + longField + "\r1\r1996\rx\r5\r9", 0},
        {"odd type digit", " 1x\r1\r1\r1\r1996\rx\r5\r9", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<Entry> got = ParseCorvaneClipText(r.data);
        EXPECT_EQ(got.size(), r.entries);
        for (const Entry& e : got) {
            EXPECT_LE(e.checkNumber.size(), 9u);
            EXPECT_LE(e.comment.size(), 30u);
            EXPECT_LE(e.amount.size(), 19u);
            EXPECT_EQ(e.selected, 0);
        }
    }
    EXPECT_EQ(ParseCorvaneClipText(" 1x\r1\r1\r1\r1996\rx\r5\r9")[0].type, Unknown);
}

// Both selection orders must leave the same list and undo, differing only in clipboard order.
TEST(CopyOrCut, CutOfTwoAndFiveInEitherOrder) {
    for (std::vector<int> order : {std::vector<int>{2, 5}, std::vector<int>{5, 2}}) {
        ScriptedHost host;
        DLL<Entry> entries, undo;
        DLL<std::int32_t> selection;
        Fill(entries, Six());
        undo.Insert(0, Six()[0]); // an older undo that the cut replaces
        Select(entries, selection, order);
        ASSERT_TRUE(CopyOrCutEntries(host, true, entries, undo, selection));

        std::vector<Entry> six = Six();
        // The older undo entry is gone; undo holds only the fifth and second entries, fifth first,
        // whatever the selection order.
        EXPECT_EQ(ToVector(entries), (std::vector<Entry>{six[0], six[2], six[3], six[5]}));
        EXPECT_EQ(ToVector(undo), (std::vector<Entry>{six[4], six[1]}));
        EXPECT_EQ(selection.count(), 0);
        // Selection order decides the clipboard order.
        std::vector<Entry> clip = ParseCorvaneClipText(host.clipboard[kClipFormatCorvane]);
        ASSERT_EQ(clip.size(), 2u);
        // Because Select puts each new position at the front, order[1] leads the selection and its
        // entry comes first on the clipboard.
        EXPECT_EQ(clip[0], six[static_cast<std::size_t>(order[1] - 1)]) << "selected last";
        EXPECT_EQ(clip[1], six[static_cast<std::size_t>(order[0] - 1)]);
        EXPECT_EQ(host.clipboard.count(kClipFormatText), 1u);
    }
}

TEST(CopyOrCut, CopyClearsTheSelectionAndKeepsTheEntries) {
    ScriptedHost host;
    DLL<Entry> entries, undo;
    DLL<std::int32_t> selection;
    Fill(entries, Six());
    Select(entries, selection, {1, 3, 6});
    ASSERT_TRUE(CopyOrCutEntries(host, false, entries, undo, selection));
    EXPECT_EQ(ToVector(entries), Six());
    EXPECT_EQ(selection.count(), 0);
    EXPECT_EQ(undo.count(), 0);
    EXPECT_EQ(ParseCorvaneClipText(host.clipboard[kClipFormatCorvane]).size(), 3u);
}

// With nothing selected the cut writes nothing and removes no entries, yet still empties undo.
TEST(CopyOrCut, EmptySelectionPutsNothingOnTheClipboardButCutEmptiesUndo) {
    ScriptedHost host;
    DLL<Entry> entries, undo;
    DLL<std::int32_t> selection;
    Fill(entries, Six());
    undo.Insert(0, Six()[0]);
    ASSERT_TRUE(CopyOrCutEntries(host, true, entries, undo, selection));
    EXPECT_EQ(host.clipboardWrites, 0);
    EXPECT_EQ(undo.count(), 0);
    EXPECT_EQ(entries.count(), 6);
}

// A refused clipboard makes the call return false with entries, undo and selection unchanged.
TEST(CopyOrCut, RefusedClipboardLeavesEverythingAlone) {
    ScriptedHost host;
    host.clipboardRefuses = true;
    DLL<Entry> entries, undo;
    DLL<std::int32_t> selection;
    Fill(entries, Six());
    undo.Insert(0, Six()[0]);
    Select(entries, selection, {2});
    EXPECT_FALSE(CopyOrCutEntries(host, true, entries, undo, selection));
    EXPECT_EQ(entries.count(), 6);
    EXPECT_EQ(undo.count(), 1);
    EXPECT_EQ(selection.count(), 1);
}

// PasteEntries returns how many entries it added, and the pasted entries come out unselected.
TEST(Paste, AddsTheCopiedEntriesUnselected) {
    ScriptedHost host;
    DLL<Entry> source, undo, target;
    DLL<std::int32_t> selection;
    Fill(source, Six());
    Select(source, selection, {1, 2, 3});
    CopyOrCutEntries(host, false, source, undo, selection);
    Fill(target, {MakeEntry(Interest, "", "1", "1", "2000", "old", "1")});
    EXPECT_EQ(PasteEntries(host, target), 3);
    ASSERT_EQ(target.count(), 4);
    std::vector<Entry> got = ToVector(target);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got[static_cast<std::size_t>(i)].selected, 0);
        EXPECT_NE(std::find(got.begin(), got.end(), Six()[static_cast<std::size_t>(i)]), got.end());
    }
    EXPECT_TRUE(host.messages.empty());
}

// Plain text alone, with no Corvane format, gives -1, one Error message and no entries.
TEST(Paste, ForeignTextIsRefused) {
    ScriptedHost host;
    host.clipboard[kClipFormatText] = "hello";
    DLL<Entry> entries;
    EXPECT_EQ(PasteEntries(host, entries), -1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kUnsupported);
    EXPECT_EQ(host.messages[0].caption, "Error");
    EXPECT_EQ(entries.count(), 0);
}

// Each kept entry is also saved and read back through the account file to equal itself. A blank
// ends the check number, and control characters in the comment become blanks. Records are dropped
// for an empty or blank-holding date field, a point in the amount, an empty amount, or a month,
// day or year longer than 2, 2 or 4 digits, while a later good record is kept.
TEST(ClipboardFormat, ForeignRecordsCannotBreakTheAccountFile) {
    struct Row {
        const char* name;
        std::string data;
        std::size_t entries;
        std::string checkNumber;
        std::string comment;
    };
    // The literal is split after \x1a because a hex escape would otherwise swallow the following c
    // as a hex digit.
    const Row rows[] = {
        {"blank in the check number", " 11\r10 43\r1\r2\r1996\rx\r5\r9", 1, "10", "x"},
        {"line feed in the comment",
         " 11\r7\r1\r2\r1996\ra\nb\x1a"
         "c\r5\r9",
         1, "7", "a b c"},
        {"empty month", " 11\r7\r\r2\r1996\rx\r5\r9", 0, "", ""},
        {"blank in the year", " 11\r7\r1\r2\r19 6\rx\r5\r9", 0, "", ""},
        {"amount with a point", " 11\r7\r1\r2\r1996\rx\r5.00\r9", 0, "", ""},
        {"empty amount", " 11\r7\r1\r2\r1996\rx\r\r9", 0, "", ""},
        {"over-long month, day and year", " 11\r7\r123\r123\r12345\rx\r5\r9", 0, "", ""},
        {"three-digit day", " 11\r7\r1\r100\r1996\rx\r5\r9", 0, "", ""},
        {"five-digit year", " 11\r7\r1\r2\r19960\rx\r5\r9", 0, "", ""},
        {"over-long record left out, the next kept",
         " 11\r7\r123\r1\r1996\rx\r5\r11\r8\r1\r2\r1996\ry\r5\r9", 1, "8", "y"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Through Paste, as the user brings them in.
        ScriptedHost host;
        host.clipboard[kClipFormatCorvane] = r.data;
        DLL<Entry> pasted;
        PasteEntries(host, pasted);
        std::vector<Entry> got = ToVector(pasted);
        ASSERT_EQ(got.size(), r.entries);
        if (got.empty())
            continue;
        EXPECT_EQ(got[0].checkNumber.str(), r.checkNumber);
        EXPECT_EQ(got[0].comment.str(), r.comment);
        // What is kept saves and reads back as the same entry.
        DLL<Entry> list;
        list.Insert(0, got[0]);
        DLL<Entry> back;
        Cents balance = 0;
        std::string password;
        int flag = 0;
        // The file is built from the one kept entry alone, and reading it back must report 1.
        ASSERT_EQ(ParseAccountBytes(AccountFileBytes(list, 0, "", 0), back, balance, password, flag,
                                    nullptr),
                  1);
        ASSERT_EQ(back.count(), 1);
        EXPECT_EQ(back.Get(1), got[0]);
    }
}
