/*
 * Tests the entry dialog's form through a Fixture that stands in for the account window. A
 * scripted host records shown messages, captions and help topics, and replays queued answers. The
 * form is opened in add or modify mode on one shared EntrySession. Most tests are tables: each Row
 * gets a fresh Fixture and drives the form with type, leave, chooseType, stepDate, accept or quit.
 * Each then checks the field texts, the session's working entry, the host's messages and the
 * pending focus request. NextCheckNumber, EntryDescription and EntryEchoText are tested on their
 * own first.
 */
#include "entry/entry_form.h"
#include "model/money.h"

#include "program/comment_list.h"
#include "program/program_settings.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::ScriptedHost;
using corvane::test::ShownMessage;

namespace {

using F = EntryForm;
using Focus = EntryForm::FocusRequest;
using Texts = std::vector<std::string>;

// Texts are compared word for word, double spaces included, against what the host records, so any
// change to the form's wording must be made here too.
const char* const kAmountMessage =
    "Please enter the amount as a number without a dollar sign.  If you include a decimal "
    "point, make sure it is in the correct place.";
const char* const kBlankMessage =
    "There is a space in the check number.  Please remove it because Corvane can not process "
    "the entries properly if there is a space in the check number.";
const char* const kNineMessage =
    "There are more than nine characters in the check number. Corvane can only store nine.  "
    "Please check the check number and shorten it.";
const char* const kMonthMessage = "Please enter the month as a two digit number between 1 and 12";
const char* const kDayMessage = "Please enter the day as a two digit number between 1 and 31";
const char* const kYearMessage = "Please enter the year as a two digit number";
// Shown with Yes and No buttons when an add-mode form is quit after something was put in the
// amount or comment field.
const char* const kSaveQuestion =
    "Do you want to save your current entry prior to exiting this dialog box ?";
// Echo text for the first run of a series; EntryEchoText returns it whenever its third argument is
// true, whatever the entry holds.
const char* const kFirstEcho = "To help you keep track of what you entered, after you start to "
                               "add entries, this space will display your last entry";

// Builds the record the scripted host is expected to keep for one shown message; no message in
// these tests carries an icon, and the buttons default to Ok.
ShownMessage Message(const char* text, const char* caption,
                     MessageButtons buttons = MessageButtons::Ok) {
    return {text, caption, buttons, MessageIcon::None};
}

// An account window's side of the dialog: the entries, the settings, the comments and the
// session, with the form opened on them.
struct Fixture {
    ScriptedHost host;
    ProgramSettings settings;
    CommentList comments;
    // The account's entries; the form reaches them only through session.entryList, which openAdd
    // and openModify point here.
    DLL<Entry> entries;
    EntrySession session;
    std::unique_ptr<EntryForm> form;

    // A fixed today keeps the date defaults independent of the clock; an empty account shows it as
    // month, day and two-digit year.
    Fixture() { host.date = {2026, 12, 12}; }

    // Appends by inserting at index count(), so entries keep the order the test adds them in.
    void addEntry(const Entry& e) { entries.Insert(entries.count(), e); }

    // Each call replaces the previous form, so calling it again starts the next run of a series on
    // the same session, as AcceptingAnAddedEntry does.
    EntryForm& openAdd() {
        session.addMode = true;
        session.entryList = &entries;
        form = std::make_unique<EntryForm>(host, settings, comments, session);
        return *form;
    }
    // The entry is copied into workingEntry before the form is built, because the constructor
    // fills its fields from the session.
    EntryForm& openModify(const Entry& e) {
        session.addMode = false;
        session.firstOfSeries = false;
        session.entryList = &entries;
        session.workingEntry = e;
        form = std::make_unique<EntryForm>(host, settings, comments, session);
        return *form;
    }

    // Types into a field and moves on, as a user does with Tab.
    void typeAndLeave(int id, const std::string& text) {
        // Typing alone checks nothing; the leave call runs the field's validation and writes the
        // working entry.
        form->type(id, text);
        form->leave(id);
    }
    // Types without leaving, so the date parts are checked only later, by accept or stepDate.
    void setDate(const std::string& month, const std::string& day, const std::string& year) {
        form->type(F::kIdMonth, month);
        form->type(F::kIdDay, day);
        form->type(F::kIdYear, year);
    }
    // A complete check, ready to be accepted.
    void fillCheck(const std::string& number = "1043", const std::string& amount = "12.34") {
        // Check is chosen before the number is typed, so a proposed next number is overwritten by
        // the typed one; the date 3/7/24 is valid.
        form->chooseType(F::kIdRadioCheck);
        form->type(F::kIdCheckNumber, number);
        form->type(F::kIdAmount, amount);
        setDate("3", "7", "24");
    }
    std::vector<std::string> captions() const { return host.captions(); }
};

// Reads the six text fields in a fixed order: check number, amount, month, day, year, comment.
// where labels a failure.
void ExpectFields(const EntryForm& f, const Texts& expected, const std::string& where) {
    const int ids[] = {F::kIdCheckNumber, F::kIdAmount, F::kIdMonth,
                       F::kIdDay,         F::kIdYear,   F::kIdComment};
    Texts shown;
    for (int id : ids)
        shown.push_back(f.text(id));
    EXPECT_EQ(shown, expected) << where;
}

} // namespace

// Only Check entries count, and their number is read from its leading digits: 17a gives 17 and
// none gives 0. An empty list or one without checks yields 0, not 1. The Deposit numbered 99999 is
// ignored, so the highest check 1041 gives 1042.
TEST(NextCheckNumber, IsTheHighestCheckPlusOne) {
    struct Row {
        const char* name;
        std::vector<Entry> entries;
        std::int64_t expected;
    };
    const Row rows[] = {
        {"empty list", {}, 0},
        {"no checks",
         {MakeEntry(Deposit, "5000", "1", "1", "2024", "x", "100"),
          MakeEntry(ATMWithdrawal, "none", "1", "1", "2024", "x", "100")},
         0},
        {"highest of several",
         {MakeEntry(Check, "1041", "1", "2", "2024", "x", "100"),
          MakeEntry(Check, "998", "1", "3", "2024", "x", "100"),
          MakeEntry(Deposit, "99999", "1", "4", "2024", "x", "100")},
         1042},
        {"a check numbered none counts as 0",
         {MakeEntry(Check, "none", "1", "1", "2024", "x", "100")},
         1},
        {"leading digits only", {MakeEntry(Check, "17a", "1", "1", "2024", "x", "100")}, 18},
    };
    for (const Row& row : rows) {
        DLL<Entry> list;
        corvane::test::Fill(list, row.entries);
        EXPECT_EQ(NextCheckNumber(list), row.expected) << row.name;
        // NextCheckNumber must leave the list it reads unchanged.
        EXPECT_EQ(corvane::test::ToVector(list), row.entries) << row.name;
    }
}

// Amounts are stored as cents strings, so 1234 prints as 12.34, and the four-digit year prints in
// full. Unknown gets no type label at all. EntryEchoText's second argument picks Last Entry over
// Unmodified, and its third replaces the text with the first-run message.
TEST(EntryEchoText, DescribesEachType) {
    struct Row {
        std::int32_t type;
        const char* expected;
    };
    const Row rows[] = {
        {Check, "Check: 1043 Amount: 12.34 Date: 3/7/2024 Comments: Rent"},
        {ATMWithdrawal, "ATM withdrawal Amount: 12.34 Date: 3/7/2024 Comments: Rent"},
        {AutomaticWithdrawal, "Automatic Withdrawal Amount: 12.34 Date: 3/7/2024 Comments: Rent"},
        {OtherDebit, "Other Debit Amount: 12.34 Date: 3/7/2024 Comments: Rent"},
        {DebitCard, "Debit Card Amount: 12.34 Date: 3/7/2024 Comments: Rent"},
        {Deposit, "Deposit Amount: 12.34 Date: 3/7/2024 Comments: Rent"},
        {Interest, "Interest Amount: 12.34 Date: 3/7/2024 Comments: Rent"},
        {OtherIncrease, "Other Increase Amount: 12.34 Date: 3/7/2024 Comments: Rent"},
        {Unknown, "Amount: 12.34 Date: 3/7/2024 Comments: Rent"},
    };
    for (const Row& row : rows) {
        Entry e = MakeEntry(row.type, "1043", "3", "7", "2024", "Rent", "1234");
        EXPECT_EQ(EntryDescription(e), row.expected) << row.type;
        EXPECT_EQ(EntryEchoText(e, true, false), std::string("Last Entry: ") + row.expected);
        EXPECT_EQ(EntryEchoText(e, false, false), std::string("Unmodified: ") + row.expected);
        EXPECT_EQ(EntryEchoText(e, true, true), kFirstEcho);
    }
    // Five cents stored as 5 prints as .05 with no leading zero, and a none comment prints as
    // stored.
    EXPECT_EQ(EntryDescription(MakeEntry(Deposit, "none", "1", "2", "2024", "none", "5")),
              "Deposit Amount: .05 Date: 1/2/2024 Comments: none");
}

// Add mode resets the working entry's type to Unknown, its selected flag to 0 and its comment to
// none. It keeps the date, shown with a two-digit year: 1998 becomes 98. No radio is checked while
// the cleared box starts ticked. The outcome begins as Cancelled, so closing without an accept
// reports a cancel.
TEST(EntryForm, OpensInAddModeWithTheTypeReset) {
    Fixture f;
    f.comments.Append("Rent");
    f.comments.Append("Food");
    f.session.workingEntry = MakeEntry(Check, "1041", "11", "5", "1998", "Old", "999", 0);
    f.session.workingEntry.selected = 1;
    f.addEntry(f.session.workingEntry);
    EntryForm& form = f.openAdd();
    EXPECT_EQ(form.title(), "Add Account Entries");
    EXPECT_EQ(form.okLabel(), "&Enter");
    EXPECT_EQ(form.cancelLabel(), "&Quit");
    EXPECT_EQ(form.echoText(), kFirstEcho);
    ExpectFields(form, {"", "", "11", "5", "98", ""}, "open");
    EXPECT_TRUE(form.cleared());
    EXPECT_EQ(form.checkedRadio(), 0);
    EXPECT_EQ(form.commentItems(), (Texts{"Rent", "Food"}));
    EXPECT_EQ(f.session.workingEntry.type, Unknown);
    EXPECT_EQ(f.session.workingEntry.selected, 0);
    EXPECT_EQ(f.session.workingEntry.comment.str(), "none");
    EXPECT_EQ(form.takeFocusRequest(), (Focus{F::kIdCheckNumber, false}));
    EXPECT_EQ(form.outcome(), EntryOutcome::Cancelled);
    EXPECT_TRUE(f.host.messages.empty());
}

// Date choice in add mode, traced by row: an empty account uses today, and 2005 shows as 05 while
// month and day lose no digit. An account with entries uses the working entry. The first run with
// a caller default uses that default, 2/9/24. Later runs ignore the default and keep the working
// entry's date.
TEST(EntryForm, AddModeTakesItsDateFromTheEntryBeforeOrToday) {
    struct Row {
        const char* name;
        bool listHasEntries;
        bool hasDefault;
        bool firstOfSeries;
        Date today;
        Texts date; // month, day, year fields
    };
    const Row rows[] = {
        {"empty account: today", false, false, true, {2026, 12, 12}, {"12", "12", "26"}},
        {"today without leading zeros", false, false, true, {2005, 3, 7}, {"3", "7", "05"}},
        {"the working entry", true, false, true, {2026, 12, 12}, {"11", "5", "98"}},
        {"the caller's default date first", true, true, true, {2026, 12, 12}, {"2", "9", "24"}},
        {"later runs: the entry before", true, true, false, {2026, 12, 12}, {"11", "5", "98"}},
    };
    for (const Row& row : rows) {
        Fixture f;
        f.host.date = row.today;
        f.session.workingEntry = MakeEntry(Deposit, "none", "11", "5", "1998", "x", "100");
        if (row.listHasEntries)
            f.addEntry(f.session.workingEntry);
        f.session.firstOfSeries = row.firstOfSeries;
        f.session.hasDefaultDate = row.hasDefault;
        f.session.defaultMonth = "2";
        f.session.defaultDay = "9";
        f.session.defaultYear = "2024";
        EntryForm& form = f.openAdd();
        EXPECT_EQ((Texts{form.text(F::kIdMonth), form.text(F::kIdDay), form.text(F::kIdYear)}),
                  row.date)
            << row.name;
    }
}

// After the first run the echo describes session.lastEntry; 150000 cents prints as 1500.00.
TEST(EntryForm, AddModeEchoesTheLastEntryAfterTheFirst) {
    Fixture f;
    f.session.firstOfSeries = false;
    f.session.lastEntry = MakeEntry(Deposit, "none", "3", "7", "2024", "Pay", "150000");
    EXPECT_EQ(f.openAdd().echoText(), "Last Entry: Deposit Amount: 1500.00 Date: 3/7/2024 "
                                      "Comments: Pay");
}

// Modify mode sets the radio and cleared box from the entry. The check commented voided in lower
// case, with amount 000 and flag 1, shows under the voided radio. The one commented Voided, with
// flag 0, shows as a plain check. Unknown checks no radio (0). Amount 50 shows as .50 and 000 as
// 0.00.
TEST(EntryForm, ModifyModeShowsTheEntry) {
    struct Row {
        Entry entry;
        int radio;
        bool cleared;
        Texts fields;
    };
    const Row rows[] = {
        {MakeEntry(Check, "1043", "3", "7", "2024", "Rent", "123456", 1),
         F::kIdRadioCheck,
         true,
         {"1043", "1234.56", "3", "7", "24", "Rent"}},
        {MakeEntry(Check, "1044", "3", "8", "2024", "voided", "000", 1),
         F::kIdRadioVoided,
         true,
         {"1044", "0.00", "3", "8", "24", "voided"}},
        {MakeEntry(Check, "1045", "3", "8", "2024", "Voided", "50", 0),
         F::kIdRadioCheck,
         false,
         {"1045", ".50", "3", "8", "24", "Voided"}},
        {MakeEntry(ATMWithdrawal, "none", "12", "31", "1999", "none", "2000"),
         F::kIdRadioATM,
         false,
         {"none", "20.00", "12", "31", "99", "none"}},
        {MakeEntry(AutomaticWithdrawal, "none", "1", "1", "2000", "Loan", "5"),
         F::kIdRadioAutomatic,
         false,
         {"none", ".05", "1", "1", "00", "Loan"}},
        {MakeEntry(OtherDebit, "none", "1", "1", "2000", "x", "100"),
         F::kIdRadioOtherDebit,
         false,
         {"none", "1.00", "1", "1", "00", "x"}},
        {MakeEntry(DebitCard, "none", "1", "1", "2000", "x", "100"),
         F::kIdRadioDebitCard,
         false,
         {"none", "1.00", "1", "1", "00", "x"}},
        {MakeEntry(Deposit, "none", "1", "1", "2000", "x", "100"),
         F::kIdRadioDeposit,
         false,
         {"none", "1.00", "1", "1", "00", "x"}},
        {MakeEntry(Interest, "none", "1", "1", "2000", "x", "100"),
         F::kIdRadioInterest,
         false,
         {"none", "1.00", "1", "1", "00", "x"}},
        {MakeEntry(OtherIncrease, "none", "1", "1", "2000", "x", "100"),
         F::kIdRadioOtherIncrease,
         false,
         {"none", "1.00", "1", "1", "00", "x"}},
        {MakeEntry(Unknown, "none", "1", "1", "2000", "x", "100"),
         0,
         false,
         {"none", "1.00", "1", "1", "00", "x"}},
    };
    for (const Row& row : rows) {
        Fixture f;
        f.comments.Append("Rent");
        EntryForm& form = f.openModify(row.entry);
        const std::string name = EntryDescription(row.entry);
        EXPECT_EQ(form.title(), "Checkbook Entry") << name;
        EXPECT_EQ(form.okLabel(), "&OK");
        EXPECT_EQ(form.cancelLabel(), "&Cancel");
        EXPECT_EQ(form.echoText(), "Unmodified: " + name);
        EXPECT_EQ(form.checkedRadio(), row.radio) << name;
        EXPECT_EQ(form.cleared(), row.cleared) << name;
        ExpectFields(form, row.fields, name);
        EXPECT_EQ(form.commentItems(), Texts{"Rent"});
        EXPECT_EQ(f.session.workingEntry, row.entry) << "opening changes nothing";
    }
}

// The table is run with every defaultCleared flag off, then on. After Rent is typed in the
// comment, Check and DebitCard keep the field's text while the other types put none in it. Voided
// puts voided, fills 0.00 and asks for no focus. Only the check types propose 1042, since the
// Deposit numbered 5000 is ignored. With the flags off, only voided and Automatic tick the cleared
// box.
TEST(EntryForm, ChoosingATypeSetsTheDefaultsOfItsRow) {
    struct Row {
        int radio;
        std::int32_t type;
        const char* checkNumber;
        bool clearedWhenFlagsOff; // the box with every defaultCleared false
        const char* comment;
        const char* amount;
        std::optional<Focus> focus;
    };
    // Most types then send focus to the amount without selecting its text.
    const Focus amount{F::kIdAmount, false};
    const Row rows[] = {
        {F::kIdRadioCheck, Check, "1042", false, "Rent", "", amount},
        {F::kIdRadioVoided, Check, "1042", true, "voided", "0.00", std::nullopt},
        {F::kIdRadioATM, ATMWithdrawal, "none", false, "none", "", amount},
        {F::kIdRadioAutomatic, AutomaticWithdrawal, "none", true, "none", "", amount},
        {F::kIdRadioOtherDebit, OtherDebit, "none", false, "none", "", amount},
        {F::kIdRadioDebitCard, DebitCard, "none", false, "Rent", "", amount},
        {F::kIdRadioDeposit, Deposit, "none", false, "none", "", amount},
        {F::kIdRadioInterest, Interest, "none", false, "none", "", amount},
        {F::kIdRadioOtherIncrease, OtherIncrease, "none", false, "none", "", amount},
    };
    for (bool flags : {false, true}) {
        for (const Row& row : rows) {
            Fixture f;
            // Sets every type listed in kDefaultClearedTypes, so a row's cleared state depends
            // only on the table.
            for (TransactionType t : kDefaultClearedTypes)
                f.settings.defaultCleared.set(t, flags);
            f.addEntry(MakeEntry(Check, "1041", "3", "1", "2024", "x", "100"));
            f.addEntry(MakeEntry(Deposit, "5000", "3", "2", "2024", "x", "100"));
            EntryForm& form = f.openAdd();
            // Drops the request made on opening, so only the one made by chooseType is seen below.
            form.takeFocusRequest();
            form.type(F::kIdComment, "Rent");
            form.chooseType(row.radio);
            const std::string name =
                std::to_string(row.radio) + (flags ? " flags on" : " flags off");
            EXPECT_EQ(form.checkedRadio(), row.radio) << name;
            EXPECT_EQ(f.session.workingEntry.type, row.type) << name;
            // Choosing a type does not store the comment field's text; the working entry keeps
            // none until the comment is left or the entry accepted.
            EXPECT_EQ(f.session.workingEntry.comment.str(), "none") << name;
            EXPECT_EQ(form.text(F::kIdCheckNumber), row.checkNumber) << name;
            EXPECT_EQ(form.cleared(), flags || row.clearedWhenFlagsOff) << name;
            EXPECT_EQ(form.text(F::kIdComment), row.comment) << name;
            EXPECT_EQ(form.text(F::kIdAmount), row.amount) << name;
            EXPECT_EQ(form.takeFocusRequest(), row.focus) << name;
        }
    }
}

// A number is proposed only when the field is empty, and focus goes to the amount unless an amount
// is already typed. With no checks nothing is proposed and focus stays on the number. After
// 999999999 the next number would have ten digits, more than nine can be stored, so the field
// stays empty.
TEST(EntryForm, ChoosingCheckProposesANumberOnlyForAnEmptyField) {
    struct Row {
        const char* name;
        std::vector<Entry> entries;
        const char* typedNumber;
        const char* typedAmount;
        const char* expectedNumber;
        int focus;
    };
    const Entry check1041 = MakeEntry(Check, "1041", "3", "1", "2024", "x", "100");
    const Row rows[] = {
        {"next number", {check1041}, "", "", "1042", F::kIdAmount},
        {"typed number kept", {check1041}, "2000", "", "2000", F::kIdAmount},
        {"amount typed: focus to the number", {check1041}, "", "5", "1042", F::kIdCheckNumber},
        {"no checks: nothing", {}, "", "", "", F::kIdCheckNumber},
        {"no number that cannot be stored",
         {MakeEntry(Check, "999999999", "3", "1", "2024", "x", "100")},
         "",
         "",
         "",
         F::kIdCheckNumber},
    };
    for (const Row& row : rows) {
        Fixture f;
        for (const Entry& e : row.entries)
            f.addEntry(e);
        EntryForm& form = f.openAdd();
        form.type(F::kIdCheckNumber, row.typedNumber);
        form.type(F::kIdAmount, row.typedAmount);
        form.takeFocusRequest();
        form.chooseType(F::kIdRadioCheck);
        EXPECT_EQ(form.text(F::kIdCheckNumber), row.expectedNumber) << row.name;
        EXPECT_EQ(form.takeFocusRequest(), (Focus{row.focus, false})) << row.name;
    }

    // Choosing ATM first leaves "none" in the field, which Check then keeps.
    Fixture f;
    f.addEntry(check1041);
    EntryForm& form = f.openAdd();
    form.type(F::kIdCheckNumber, "1050");
    form.chooseType(F::kIdRadioATM);
    EXPECT_EQ(form.text(F::kIdCheckNumber), "none");
    form.chooseType(F::kIdRadioCheck);
    EXPECT_EQ(form.text(F::kIdCheckNumber), "none");
}

// Leaving the check number stores an empty field as none. The blank check runs before the length
// check: 1234 67890 has ten characters but gets the space message. On either error the working
// entry keeps its earlier value. The field keeps the typed text, and no focus is requested, unlike
// amount and date errors.
TEST(EntryForm, LeavingTheCheckNumber) {
    struct Row {
        const char* typed;
        std::optional<ShownMessage> message;
        const char* stored;
    };
    const Row rows[] = {
        {"", std::nullopt, "none"},
        {"1043", std::nullopt, "1043"},
        {"123456789", std::nullopt, "123456789"},
        {"10 43", Message(kBlankMessage, "Error"), "77"},
        {"1234567890", Message(kNineMessage, "Error"), "77"},
        {"1234 67890", Message(kBlankMessage, "Error"), "77"},
    };
    for (const Row& row : rows) {
        Fixture f;
        EntryForm& form = f.openAdd();
        form.takeFocusRequest();
        // Set after opening, so a refused number is seen to leave the stored value alone.
        f.session.workingEntry.checkNumber = "77";
        f.typeAndLeave(F::kIdCheckNumber, row.typed);
        std::vector<ShownMessage> expected;
        if (row.message)
            expected.push_back(*row.message);
        EXPECT_EQ(f.host.messages, expected) << row.typed;
        EXPECT_EQ(f.session.workingEntry.checkNumber.str(), row.stored) << row.typed;
        EXPECT_EQ(form.text(F::kIdCheckNumber), row.typed) << "the field keeps what was typed";
        EXPECT_EQ(form.takeFocusRequest(), std::nullopt) << row.typed;
    }
}

// On accept, a Check needs a storable number. Empty, none, ten digits and a spaced number all get
// one Need a Check Number message rather than the leave messages. The working entry's number
// becomes none, focus returns to the field unselected, and the outcome stays Cancelled.
TEST(EntryForm, AcceptingACheckNeedsAStorableNumber) {
    struct Row {
        const char* typed;
        bool accepted;
    };
    const Row rows[] = {
        {"", false}, {"none", false}, {"1234567890", false}, {"10 43", false}, {"1043", true},
    };
    for (const Row& row : rows) {
        Fixture f;
        EntryForm& form = f.openAdd();
        f.fillCheck(row.typed);
        form.takeFocusRequest();
        EXPECT_EQ(form.accept(), row.accepted) << row.typed;
        if (row.accepted) {
            EXPECT_TRUE(f.host.messages.empty());
            EXPECT_EQ(f.session.workingEntry.checkNumber.str(), row.typed);
        } else {
            EXPECT_EQ(f.host.messages, std::vector<ShownMessage>{Message(
                                           "Please Enter a Check Number", "Need a Check Number")})
                << row.typed;
            EXPECT_EQ(f.session.workingEntry.checkNumber.str(), "none");
            EXPECT_EQ(form.takeFocusRequest(), (Focus{F::kIdCheckNumber, false}));
            EXPECT_EQ(form.outcome(), EntryOutcome::Cancelled);
        }
    }
    // Other types take an unusable number as "none" without a word.
    Fixture f;
    EntryForm& form = f.openAdd();
    f.fillCheck();
    // Deposit is chosen after the check was filled, so the typed spaced number reaches accept
    // under a type that needs none.
    form.chooseType(F::kIdRadioDeposit);
    form.type(F::kIdCheckNumber, "12 4");
    EXPECT_TRUE(form.accept());
    EXPECT_EQ(f.session.workingEntry.checkNumber.str(), "none");
    EXPECT_TRUE(f.host.messages.empty());
}

// A valid amount is stored as cents: commas are dropped anywhere, the point is removed, and two
// zeros are added when there is none. So 12.34 gives 1234, 12 gives 1200, 0 gives 000, and 1,2,3
// gives 12300. A point needs exactly two digits after it. Fourteen digits are refused while
// thirteen pass.
TEST(EntryForm, LeavingTheAmount) {
    struct Row {
        const char* typed;
        bool valid;
        const char* stored; // cents, when valid
    };
    const Row rows[] = {
        {"12.34", true, "1234"},
        {"12", true, "1200"},
        {"0", true, "000"},
        {".50", true, "50"},
        {"1,234.50", true, "123450"},
        {"1,2,3", true, "12300"},
        {"12.5", false, ""},
        {"1.234", false, ""},
        {"1.2.3", false, ""},
        {"-5", false, ""},
        {"$5", false, ""},
        {"5 00", false, ""},
        {"12345678901234", false, ""},
        {"1234567890123", true, "123456789012300"},
    };
    for (const Row& row : rows) {
        Fixture f;
        EntryForm& form = f.openAdd();
        form.takeFocusRequest();
        // A known earlier amount, so a refused entry can be seen to leave it unchanged.
        f.session.workingEntry.amount = "777";
        f.typeAndLeave(F::kIdAmount, row.typed);
        if (row.valid) {
            EXPECT_TRUE(f.host.messages.empty()) << row.typed;
            EXPECT_EQ(f.session.workingEntry.amount.str(), row.stored) << row.typed;
            EXPECT_EQ(form.text(F::kIdAmount), row.typed) << "the field keeps what was typed";
            EXPECT_EQ(form.takeFocusRequest(), std::nullopt);
        } else {
            EXPECT_EQ(f.host.messages, std::vector<ShownMessage>{Message(kAmountMessage, "Error")})
                << row.typed;
            EXPECT_EQ(f.session.workingEntry.amount.str(), "777") << row.typed;
            // A refused amount replaces the field with 0.00 and asks for focus with the text
            // selected.
            EXPECT_EQ(form.text(F::kIdAmount), "0.00") << row.typed;
            EXPECT_EQ(form.takeFocusRequest(), (Focus{F::kIdAmount, true})) << row.typed;
        }
    }
    // An empty field is left alone.
    Fixture f;
    f.openAdd().takeFocusRequest();
    f.typeAndLeave(F::kIdAmount, "");
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(f.form->takeFocusRequest(), std::nullopt);
}

// On accept, an empty amount gets its own message and no focus request, while a malformed one gets
// the amount message and focus without selection. Unlike leave, accept keeps the typed text in the
// field. Five cents typed as .05 is stored as 05.
TEST(EntryForm, AcceptingTheAmount) {
    struct Row {
        const char* typed;
        std::optional<ShownMessage> message;
        const char* stored;
    };
    const Row rows[] = {
        {"0", std::nullopt, "000"},
        {"1,234.50", std::nullopt, "123450"},
        {".05", std::nullopt, "05"},
        {"",
         Message("An amount must be entered for all transactions, if the amount is zero, "
                 "just enter 0",
                 "Need to Enter an Amount"),
         ""},
        {"12.5", Message(kAmountMessage, "Error"), ""},
        {"$5", Message(kAmountMessage, "Error"), ""},
    };
    for (const Row& row : rows) {
        Fixture f;
        EntryForm& form = f.openAdd();
        f.fillCheck("1043", row.typed);
        form.takeFocusRequest();
        bool accepted = form.accept();
        EXPECT_EQ(accepted, !row.message) << row.typed;
        if (accepted) {
            EXPECT_EQ(f.session.workingEntry.amount.str(), row.stored);
            continue;
        }
        EXPECT_EQ(f.host.messages, std::vector<ShownMessage>{*row.message}) << row.typed;
        EXPECT_EQ(form.text(F::kIdAmount), row.typed) << "accepting does not clear the field";
        std::optional<Focus> focus;
        if (*row.typed)
            focus = Focus{F::kIdAmount, false};
        EXPECT_EQ(form.takeFocusRequest(), focus) << row.typed;
    }
}

// Leaving a month or day stores it and shows it without a leading zero, 07 becoming 7. The year
// field keeps what was typed while the stored year is widened by a window: 50 gives 2050, 51 gives
// 1951, 7 gives 2007. A refused part is replaced by the working entry's value, the year as 98,
// with focus selecting it. An empty part is left alone.
TEST(EntryForm, LeavingADatePart) {
    struct Row {
        int id;
        const char* typed;
        const char* message; // nullptr when valid
        const char* field;   // the field afterwards
        Texts stored;        // month, day, year of the working entry
    };
    const Texts before{"11", "5", "1998"};
    const Row rows[] = {
        {F::kIdMonth, "07", nullptr, "7", {"7", "5", "1998"}},
        {F::kIdMonth, "12", nullptr, "12", {"12", "5", "1998"}},
        {F::kIdMonth, "13", kMonthMessage, "11", before},
        {F::kIdMonth, "00", kMonthMessage, "11", before},
        {F::kIdMonth, "1a", kMonthMessage, "11", before},
        {F::kIdMonth, "", nullptr, "", before},
        {F::kIdDay, "09", nullptr, "9", {"11", "9", "1998"}},
        {F::kIdDay, "31", nullptr, "31", {"11", "31", "1998"}},
        {F::kIdDay, "32", kDayMessage, "5", before},
        {F::kIdDay, "0", kDayMessage, "5", before},
        {F::kIdYear, "50", nullptr, "50", {"11", "5", "2050"}},
        {F::kIdYear, "51", nullptr, "51", {"11", "5", "1951"}},
        {F::kIdYear, "00", nullptr, "00", {"11", "5", "2000"}},
        {F::kIdYear, "7", nullptr, "7", {"11", "5", "2007"}},
        {F::kIdYear, "-1", kYearMessage, "98", before},
        {F::kIdYear, "", nullptr, "", before},
    };
    for (const Row& row : rows) {
        Fixture f;
        // The working entry holds 11/5/1998 so a refused part has a known value to be put back.
        f.session.workingEntry = MakeEntry(Deposit, "none", "11", "5", "1998", "x", "100");
        EntryForm& form = f.openModify(f.session.workingEntry);
        form.takeFocusRequest();
        const std::string name = std::to_string(row.id) + " " + row.typed;
        f.typeAndLeave(row.id, row.typed);
        std::vector<ShownMessage> messages;
        if (row.message)
            messages.push_back(Message(row.message, "Error"));
        EXPECT_EQ(f.host.messages, messages) << name;
        EXPECT_EQ(form.text(row.id), row.field) << name;
        const Entry& w = f.session.workingEntry;
        EXPECT_EQ((Texts{w.month.str(), w.day.str(), w.year.str()}), row.stored) << name;
        std::optional<Focus> focus;
        if (row.message)
            focus = Focus{row.id, true};
        EXPECT_EQ(form.takeFocusRequest(), focus) << name;
    }
}

// Accept applies the same window as leaving the year: up to 50 gives 20xx, from 51 gives 19xx, and
// one digit such as 0 or 7 is read as a number.
TEST(EntryForm, AcceptWidensTheYearByTheWindow) {
    struct Row {
        const char* typed;
        const char* stored;
    };
    const Row rows[] = {{"50", "2050"}, {"51", "1951"}, {"00", "2000"},
                        {"99", "1999"}, {"0", "2000"},  {"7", "2007"}};
    for (const Row& row : rows) {
        Fixture f;
        f.openAdd();
        f.fillCheck();
        f.form->type(F::kIdYear, row.typed);
        EXPECT_TRUE(f.form->accept()) << row.typed;
        EXPECT_EQ(f.session.workingEntry.year.str(), row.stored) << row.typed;
    }
}

// A part typed but never left is still checked by accept. The form shows the month or day message
// and puts back the working entry's value, which came from the entry before: 3, 7 or 24. Focus
// asks to select that part.
TEST(EntryForm, AcceptChecksADatePartThatWasNeverLeft) {
    struct Row {
        int id;
        const char* typed;
        const char* message;
        const char* restored;
    };
    const Row rows[] = {
        {F::kIdMonth, "13", kMonthMessage, "3"},
        {F::kIdDay, "32", kDayMessage, "7"},
        {F::kIdYear, "x", kYearMessage, "24"},
    };
    for (const Row& row : rows) {
        Fixture f;
        // With an entry in the list and firstOfSeries off, add mode opens on this date, which
        // becomes the value put back.
        f.session.workingEntry = MakeEntry(Check, "1", "3", "7", "2024", "x", "100");
        f.addEntry(f.session.workingEntry);
        f.session.firstOfSeries = false;
        EntryForm& form = f.openAdd();
        f.fillCheck();
        form.type(row.id, row.typed);
        form.takeFocusRequest();
        EXPECT_FALSE(form.accept()) << row.typed;
        EXPECT_EQ(f.host.messages, std::vector<ShownMessage>{Message(row.message, "Error")});
        EXPECT_EQ(form.text(row.id), row.restored);
        EXPECT_EQ(form.takeFocusRequest(), (Focus{row.id, true}));
        // The value put back is taken on the next try.
        EXPECT_TRUE(form.accept());
        EXPECT_EQ(f.session.workingEntry.month.str(), "3");
        EXPECT_EQ(f.session.workingEntry.day.str(), "7");
        EXPECT_EQ(f.session.workingEntry.year.str(), "2024");
    }
}

// Any empty date part makes accept fail with one message captioned Check Date, before the parts
// are checked one by one.
TEST(EntryForm, AcceptRefusesAMissingDatePart) {
    for (int id : {F::kIdMonth, F::kIdDay, F::kIdYear}) {
        Fixture f;
        EntryForm& form = f.openAdd();
        f.fillCheck();
        form.type(id, "");
        EXPECT_FALSE(form.accept()) << id;
        EXPECT_EQ(f.captions(), std::vector<std::string>{"Check Date"}) << id;
        EXPECT_EQ(f.host.messages[0].text, "Please enter a Month, Day, and Year");
    }
}

// No radio chosen: accept fails with one message and the outcome remains Cancelled.
TEST(EntryForm, AcceptNeedsAType) {
    Fixture f;
    EntryForm& form = f.openAdd();
    form.type(F::kIdCheckNumber, "1043");
    form.type(F::kIdAmount, "5");
    EXPECT_FALSE(form.accept());
    EXPECT_EQ(f.host.messages,
              std::vector<ShownMessage>{
                  Message("One button must be checked under Type of Transaction", "Error")});
    EXPECT_EQ(form.outcome(), EntryOutcome::Cancelled);
}

// A full add-mode run. Choosing Check on an empty field proposes 1042 from 1041. The first amount
// is refused with one Error caption, and the second stores 123450. clickCleared(false) stores flag
// 0. Accept copies the entry to lastEntry, ends firstOfSeries and leaves stopAfterEntry off.
TEST(EntryForm, AcceptingAnAddedEntry) {
    Fixture f;
    f.addEntry(MakeEntry(Check, "1041", "3", "1", "2024", "x", "100"));
    EntryForm& form = f.openAdd();
    form.chooseType(F::kIdRadioCheck);
    f.typeAndLeave(F::kIdAmount, "1,234.5"); // refused: the field gets 0.00
    f.typeAndLeave(F::kIdAmount, "1,234.50");
    f.typeAndLeave(F::kIdMonth, "03");
    f.typeAndLeave(F::kIdDay, "07");
    f.typeAndLeave(F::kIdYear, "24");
    f.typeAndLeave(F::kIdComment, "Rent");
    form.clickCleared(false);
    EXPECT_TRUE(form.accept());
    EXPECT_EQ(form.outcome(), EntryOutcome::Accepted);
    const Entry expected = MakeEntry(Check, "1042", "3", "7", "2024", "Rent", "123450", 0);
    EXPECT_EQ(f.session.workingEntry, expected);
    EXPECT_EQ(f.session.lastEntry, expected);
    EXPECT_FALSE(f.session.firstOfSeries);
    EXPECT_FALSE(f.session.stopAfterEntry);
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Error"});

    // The next run of the series echoes it, proposes the number after it and keeps its date.
    f.addEntry(f.session.workingEntry);
    EntryForm& next = f.openAdd();
    EXPECT_EQ(next.echoText(),
              "Last Entry: Check: 1042 Amount: 1234.50 Date: 3/7/2024 Comments: Rent");
    ExpectFields(next, {"", "", "3", "7", "24", ""}, "next run");
    next.chooseType(F::kIdRadioCheck);
    EXPECT_EQ(next.text(F::kIdCheckNumber), "1043");
}

// A voided check is stored as a Check with the next number, comment voided, amount 000 and flag 1.
// The typed comment Rent and the defaultCleared setting for Check, turned off here, do not change
// that. Reopening it in modify mode selects the voided radio again.
TEST(EntryForm, VoidedCheckIsACheckWithTheCommentVoided) {
    Fixture f;
    f.settings.defaultCleared.set(Check, false);
    f.addEntry(MakeEntry(Check, "1041", "3", "1", "2024", "x", "100"));
    EntryForm& form = f.openAdd();
    form.type(F::kIdComment, "Rent");
    f.setDate("12", "12", "26");
    form.chooseType(F::kIdRadioVoided);
    EXPECT_TRUE(form.accept());
    EXPECT_EQ(f.session.workingEntry,
              MakeEntry(Check, "1042", "12", "12", "2026", "voided", "000", 1));

    Fixture g;
    EntryForm& modify = g.openModify(f.session.workingEntry);
    EXPECT_EQ(modify.checkedRadio(), F::kIdRadioVoided);
}

// In modify mode, leaving the amount as 1600 stores 160000 and leaving the day changes only the
// day. lastEntry stays as it was, since only add mode records it.
TEST(EntryForm, ModifyModeReturnsTheChangedEntry) {
    Fixture f;
    const Entry original = MakeEntry(Deposit, "none", "3", "7", "2024", "Pay", "150000", 1);
    f.session.lastEntry = MakeEntry(Check, "1", "1", "1", "2001", "last", "1");
    EntryForm& form = f.openModify(original);
    f.typeAndLeave(F::kIdAmount, "1600");
    f.typeAndLeave(F::kIdDay, "8");
    EXPECT_TRUE(form.accept());
    EXPECT_EQ(form.outcome(), EntryOutcome::Accepted);
    EXPECT_EQ(f.session.workingEntry,
              MakeEntry(Deposit, "none", "3", "8", "2024", "Pay", "160000", 1));
    EXPECT_EQ(f.session.lastEntry.comment.str(), "last") << "only add mode keeps the last entry";

    // An entry accepted unchanged comes back as it was.
    Fixture g;
    // Accepting with nothing left or typed returns the entry field for field, including its flag
    // of 1.
    EXPECT_TRUE(g.openModify(original).accept());
    EXPECT_EQ(g.session.workingEntry, original);
}

// clickCleared writes the working entry at once, and accept does not reset it from the settings.
TEST(EntryForm, ClearedBoxFollowsTheClick) {
    Fixture f;
    EntryForm& form = f.openModify(MakeEntry(Deposit, "none", "3", "7", "2024", "Pay", "1", 1));
    form.clickCleared(false);
    EXPECT_FALSE(form.cleared());
    EXPECT_EQ(f.session.workingEntry.cleared, 0);
    EXPECT_TRUE(form.accept());
    EXPECT_EQ(f.session.workingEntry.cleared, 0);
}

// stepDate moves the shown date by one day. A year whose two digits are 00, 08, 24 or 96 is a leap
// year, while 23 and 98 are not. 12/31/99 steps to 1/1/00 by way of the year window. A one-digit
// year 5 comes back as 06, and month and day lose any leading zero.
TEST(EntryForm, DateStepUsesTheGregorianCalendar) {
    struct Row {
        Texts from; // month, day, year
        int direction;
        Texts to;
    };
    const Row rows[] = {
        {{"2", "28", "24"}, +1, {"2", "29", "24"}},  {{"2", "29", "24"}, +1, {"3", "1", "24"}},
        {{"2", "28", "23"}, +1, {"3", "1", "23"}},   {{"2", "28", "96"}, +1, {"2", "29", "96"}},
        {{"2", "28", "98"}, +1, {"3", "1", "98"}},   {{"2", "28", "08"}, +1, {"2", "29", "08"}},
        {{"2", "28", "00"}, +1, {"2", "29", "00"}},  {{"12", "31", "99"}, +1, {"1", "1", "00"}},
        {{"12", "31", "08"}, +1, {"1", "1", "09"}},  {{"12", "31", "09"}, +1, {"1", "1", "10"}},
        {{"12", "31", "5"}, +1, {"1", "1", "06"}},   {{"4", "30", "24"}, +1, {"5", "1", "24"}},
        {{"4", "29", "24"}, +1, {"4", "30", "24"}},  {{"1", "31", "24"}, +1, {"2", "1", "24"}},
        {{"8", "31", "24"}, +1, {"9", "1", "24"}},   {{"12", "30", "24"}, +1, {"12", "31", "24"}},
        {{"07", "09", "24"}, +1, {"7", "10", "24"}}, {{"1", "1", "00"}, -1, {"12", "31", "99"}},
        {{"1", "1", "10"}, -1, {"12", "31", "09"}},  {{"3", "1", "24"}, -1, {"2", "29", "24"}},
        {{"3", "1", "23"}, -1, {"2", "28", "23"}},   {{"3", "1", "00"}, -1, {"2", "29", "00"}},
        {{"2", "1", "24"}, -1, {"1", "31", "24"}},   {{"5", "1", "24"}, -1, {"4", "30", "24"}},
        {{"8", "1", "24"}, -1, {"7", "31", "24"}},   {{"7", "1", "24"}, -1, {"6", "30", "24"}},
        {{"12", "1", "24"}, -1, {"11", "30", "24"}}, {{"9", "1", "24"}, -1, {"8", "31", "24"}},
        {{"3", "15", "24"}, -1, {"3", "14", "24"}},
    };
    for (const Row& row : rows) {
        Fixture f;
        f.session.workingEntry = MakeEntry(Deposit, "none", "6", "6", "2006", "x", "1");
        // With an entry in the list and firstOfSeries off, the working entry holds a valid date,
        // so it can be seen to stay unchanged.
        f.addEntry(f.session.workingEntry);
        f.session.firstOfSeries = false;
        EntryForm& form = f.openAdd();
        const Entry before = f.session.workingEntry;
        f.setDate(row.from[0], row.from[1], row.from[2]);
        form.stepDate(row.direction);
        const std::string name =
            row.from[0] + "/" + row.from[1] + "/" + row.from[2] + (row.direction > 0 ? " +" : " -");
        EXPECT_EQ((Texts{form.text(F::kIdMonth), form.text(F::kIdDay), form.text(F::kIdYear)}),
                  row.to)
            << name;
        EXPECT_EQ(f.session.workingEntry, before) << "the step leaves the entry alone";
        EXPECT_TRUE(f.host.messages.empty()) << name;
    }
}

// Stepping forward over the end of 99 and back returns the same three field texts.
TEST(EntryForm, DateStepRoundTripsOverTheYearEnd) {
    Fixture f;
    EntryForm& form = f.openAdd();
    f.setDate("12", "31", "99");
    form.stepDate(+1);
    form.stepDate(-1);
    EXPECT_EQ((Texts{form.text(F::kIdMonth), form.text(F::kIdDay), form.text(F::kIdYear)}),
              (Texts{"12", "31", "99"}));
}

// With any date part empty, stepDate does nothing and shows no message.
TEST(EntryForm, DateStepNeedsAWholeValidDate) {
    for (int empty : {F::kIdMonth, F::kIdDay, F::kIdYear}) {
        Fixture f;
        EntryForm& form = f.openAdd();
        form.type(empty, "");
        const Texts before{form.text(F::kIdMonth), form.text(F::kIdDay), form.text(F::kIdYear)};
        form.stepDate(+1);
        form.stepDate(-1);
        EXPECT_EQ((Texts{form.text(F::kIdMonth), form.text(F::kIdDay), form.text(F::kIdYear)}),
                  before);
        EXPECT_TRUE(f.host.messages.empty());
    }
    // A month typed but never checked is checked before stepping.
    Fixture f;
    f.session.workingEntry = MakeEntry(Deposit, "none", "6", "6", "2006", "x", "1");
    f.addEntry(f.session.workingEntry);
    f.session.firstOfSeries = false;
    EntryForm& form = f.openAdd();
    form.takeFocusRequest();
    form.type(F::kIdMonth, "13");
    form.stepDate(+1);
    EXPECT_EQ(f.host.messages, std::vector<ShownMessage>{Message(kMonthMessage, "Error")});
    EXPECT_EQ((Texts{form.text(F::kIdMonth), form.text(F::kIdDay), form.text(F::kIdYear)}),
              (Texts{"6", "6", "06"}));
    EXPECT_EQ(form.takeFocusRequest(), (Focus{F::kIdMonth, true}));
}

// Quitting add mode asks the save question only when something is in the amount or comment field.
// ATM puts none in the comment, so that alone triggers it. No closes as a cancel. Yes runs accept:
// with a type it closes with AcceptedAndStop. Without one the form stays open but stopAfterEntry
// is already set.
TEST(EntryForm, QuitInAddMode) {
    struct Row {
        const char* name;
        const char* amount;
        const char* comment;
        bool chooseATM;
        std::optional<MessageAnswer> answer; // nothing: no question asked
        bool closes;
        EntryOutcome outcome;
        bool stop;
    };
    const Row rows[] = {
        {"nothing typed", "", "", false, std::nullopt, true, EntryOutcome::Cancelled, false},
        {"amount, No", "5", "", false, MessageAnswer::No, true, EntryOutcome::Cancelled, false},
        {"comment, No", "", "Rent", false, MessageAnswer::No, true, EntryOutcome::Cancelled, false},
        {"ATM puts none in the comment", "", "", true, MessageAnswer::No, true,
         EntryOutcome::Cancelled, false},
        {"ATM with an amount, Yes", "5", "", true, MessageAnswer::Yes, true,
         EntryOutcome::AcceptedAndStop, true},
        {"Yes without a type stays open", "5", "", false, MessageAnswer::Yes, false,
         EntryOutcome::Cancelled, true},
    };
    for (const Row& row : rows) {
        Fixture f;
        EntryForm& form = f.openAdd();
        if (row.chooseATM)
            form.chooseType(F::kIdRadioATM);
        if (*row.amount)
            form.type(F::kIdAmount, row.amount);
        if (*row.comment)
            form.type(F::kIdComment, row.comment);
        // Queues the answer the scripted host gives to the save question.
        if (row.answer)
            f.host.answers.push_back(*row.answer);
        EXPECT_EQ(form.quit(), row.closes) << row.name;
        EXPECT_EQ(form.outcome(), row.outcome) << row.name;
        EXPECT_EQ(f.session.stopAfterEntry, row.stop) << row.name;
        if (!row.answer) {
            EXPECT_TRUE(f.host.messages.empty()) << row.name;
            continue;
        }
        ASSERT_FALSE(f.host.messages.empty()) << row.name;
        EXPECT_EQ(f.host.messages[0],
                  Message(kSaveQuestion, "Just Checking", MessageButtons::YesNo))
            << row.name;
    }
}

// Yes whose accept fails shows the question, then the error, and leaves stopAfterEntry set. So the
// next successful accept of this form reports AcceptedAndStop, ending the series.
TEST(EntryForm, YesThatFailsEndsTheSeriesWithTheNextAcceptedEntry) {
    Fixture f;
    EntryForm& form = f.openAdd();
    form.type(F::kIdAmount, "5");
    f.host.answers = {MessageAnswer::Yes};
    EXPECT_FALSE(form.quit());
    EXPECT_EQ(f.captions(), (std::vector<std::string>{"Just Checking", "Error"}));
    EXPECT_TRUE(f.session.stopAfterEntry);
    form.chooseType(F::kIdRadioDeposit);
    EXPECT_TRUE(form.accept());
    EXPECT_EQ(form.outcome(), EntryOutcome::AcceptedAndStop);

    // Quitting for good afterwards lets the next series start afresh.
    Fixture g;
    EntryForm& other = g.openAdd();
    other.type(F::kIdAmount, "5");
    // Yes, then Ok for the error, then No for the second quit; the No closes as a cancel and
    // clears stopAfterEntry.
    g.host.answers = {MessageAnswer::Yes, MessageAnswer::Ok, MessageAnswer::No};
    EXPECT_FALSE(other.quit());
    EXPECT_TRUE(other.quit());
    EXPECT_EQ(other.outcome(), EntryOutcome::Cancelled);
    EXPECT_FALSE(g.session.stopAfterEntry);
}

// In modify mode quit closes at once, even with a changed amount typed, and shows nothing.
TEST(EntryForm, QuitInModifyModeAsksNothing) {
    Fixture f;
    EntryForm& form = f.openModify(MakeEntry(Deposit, "none", "3", "7", "2024", "Pay", "1"));
    form.type(F::kIdAmount, "7");
    EXPECT_TRUE(form.quit());
    EXPECT_EQ(form.outcome(), EntryOutcome::Cancelled);
    EXPECT_TRUE(f.host.messages.empty());
}

// Leaving the comment cuts it to its first 30 characters in both the field and the working entry,
// and accept keeps that cut.
TEST(EntryForm, LongCommentIsCutToThirtyCharacters) {
    const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
    Fixture f;
    EntryForm& form = f.openAdd();
    f.fillCheck();
    f.typeAndLeave(F::kIdComment, forty);
    EXPECT_EQ(form.text(F::kIdComment), forty.substr(0, 30));
    EXPECT_EQ(f.session.workingEntry.comment.str(), forty.substr(0, 30));
    EXPECT_TRUE(form.accept());
    EXPECT_EQ(f.session.workingEntry.comment.str(), forty.substr(0, 30));

    // An empty comment is stored as "none", and is not added to the list.
    Fixture g;
    g.comments.Append("Rent");
    g.openAdd();
    g.fillCheck();
    g.typeAndLeave(F::kIdComment, "");
    EXPECT_TRUE(g.form->accept());
    EXPECT_EQ(g.session.workingEntry.comment.str(), "none");
    EXPECT_EQ(g.comments.texts(), Texts{"Rent"});
}

// type cuts text to each field's limit: two characters for the month, FieldLimit for the amount
// and check number. The check-number limit is above kCheckNumberLength, so too-long numbers still
// reach validation and its nine-character message. Typing into the cleared box changes no text.
TEST(EntryForm, FieldsHoldNoMoreThanTheirLimits) {
    Fixture f;
    EntryForm& form = f.openAdd();
    form.type(F::kIdMonth, "123");
    form.type(F::kIdAmount, std::string(25, '1'));
    form.type(F::kIdCheckNumber, std::string(25, '1'));
    form.type(F::kIdCleared, "ignored");
    EXPECT_EQ(form.text(F::kIdMonth), "12");
    EXPECT_EQ(form.text(F::kIdAmount).size(), F::FieldLimit(F::kIdAmount));
    EXPECT_EQ(form.text(F::kIdCheckNumber).size(), F::FieldLimit(F::kIdCheckNumber));
    EXPECT_GT(F::FieldLimit(F::kIdCheckNumber), F::kCheckNumberLength);
    EXPECT_EQ(form.text(F::kIdCleared), "");
}

// customize runs the given callback, then refills the combo box from the comment list in its new
// order and empties the comment text.
TEST(EntryForm, CustomizeRefillsTheComboBoxAndEmptiesItsText) {
    Fixture f;
    f.comments.Append("Rent");
    EntryForm& form = f.openAdd();
    form.type(F::kIdComment, "Fo");
    bool ran = false;
    form.customize([&] {
        ran = true;
        f.comments.InsertFirst("Food");
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(form.commentItems(), (Texts{"Food", "Rent"}));
    EXPECT_EQ(form.text(F::kIdComment), "");
}

// help reports one request to the host, for topic 300.
TEST(EntryForm, HelpAsksForTopic300) {
    Fixture f;
    f.openAdd().help();
    EXPECT_EQ(f.host.helpTopics, std::vector<int>{300});
}

// A file may hold amounts longer than may be typed: one left as shown is kept, one typed is
// still held to the typed limit.
TEST(EntryForm, AStoredAmountLongerThanTypedOnesIsKeptWhenLeftAsShown) {
    // Seventeen and nineteen digits of cents, beyond what may be typed. Each shows as FormatMoney
    // gives it, is kept when left untouched, and passes accept with no message. A typed amount of
    // that size gets one Error caption.
    for (const char* cents : {"99999999999999999", "9999999999999999999"}) {
        Fixture f;
        const Entry original = MakeEntry(Check, "101", "3", "7", "2024", "Big", cents);
        EntryForm& form = f.openModify(original);
        EXPECT_EQ(form.text(F::kIdAmount), FormatMoney(std::string_view(cents)));
        form.leave(F::kIdAmount);
        EXPECT_TRUE(form.accept()) << cents;
        EXPECT_TRUE(f.host.messages.empty()) << cents;
        EXPECT_EQ(f.session.workingEntry.amount.str(), cents);

        Fixture g;
        g.openModify(original);
        g.typeAndLeave(F::kIdAmount, "12345678901234.00");
        EXPECT_EQ(g.host.captions(), (std::vector<std::string>{"Error"})) << cents;
    }
}
