/*
 * Drives one run of the entry dialog over an EntrySession. The constructor fills the fields for
 * add or modify mode. The host's event code then feeds typing through type(), leaving a field
 * through leave(), radio choices through chooseType() and the buttons through stepDate(),
 * accept(), quit() and customize(). Field texts live in the form's own string members, while a
 * check that passes writes its value into the session's workingEntry. accept() runs every check
 * again in a fixed order before it commits, and the caller reads the outcome and the one-shot
 * focus request after each action.
 */
#include "entry/entry_form.h"

#include "model/dates.h"
#include "model/money.h"
#include "platform/host.h"
#include "program/comment_list.h"
#include "program/program_settings.h"

#include <algorithm>

namespace corvane {

namespace {

constexpr const char* kBlankMessage =
    "There is a space in the check number.  Please remove it because Corvane can not process "
    "the entries properly if there is a space in the check number.";
constexpr const char* kNineMessage =
    "There are more than nine characters in the check number. Corvane can only store nine.  "
    "Please check the check number and shorten it.";
constexpr const char* kNoTypeMessage = "One button must be checked under Type of Transaction";
constexpr const char* kCheckNumberMessage = "Please Enter a Check Number";
constexpr const char* kNoAmountMessage =
    "An amount must be entered for all transactions, if the amount is zero, just enter 0";
constexpr const char* kSaveQuestion =
    "Do you want to save your current entry prior to exiting this dialog box ?";
constexpr const char* kFirstOfSeriesEcho =
    "To help you keep track of what you entered, after you start to add entries, this space "
    "will display your last entry";

// The word stored for a missing check number or comment; accept compares the working entry's check
// number with it to tell that a check has no number.
constexpr const char* kNone = "none";

// Whether choosing a type forces the cleared box on, or leaves it to the settings' default for
// that type.
enum class Cleared { Default, Checked };

// What choosing each radio does to the fields.
struct TypeRow {
    int radio;
    TransactionType type;
    bool isCheck; // proposes the next check number instead of "none"
    Cleared cleared;
    const char* comment; // nullptr: unchanged
    const char* amount;  // nullptr: unchanged
};

// Voided is a Check with comment "voided", amount 0.00 and cleared forced on; openModify tells it
// from a plain check only by that comment. Each non-check row has its own type, so openModify's
// search over them finds at most one radio.
constexpr TypeRow kTypeRows[] = {
    {EntryForm::kIdRadioCheck, Check, true, Cleared::Default, nullptr, nullptr},
    {EntryForm::kIdRadioVoided, Check, true, Cleared::Checked, "voided", "0.00"},
    {EntryForm::kIdRadioATM, ATMWithdrawal, false, Cleared::Default, kNone, nullptr},
    {EntryForm::kIdRadioAutomatic, AutomaticWithdrawal, false, Cleared::Checked, kNone, nullptr},
    {EntryForm::kIdRadioOtherDebit, OtherDebit, false, Cleared::Default, kNone, nullptr},
    {EntryForm::kIdRadioDebitCard, DebitCard, false, Cleared::Default, nullptr, nullptr},
    {EntryForm::kIdRadioDeposit, Deposit, false, Cleared::Default, kNone, nullptr},
    {EntryForm::kIdRadioInterest, Interest, false, Cleared::Default, kNone, nullptr},
    {EntryForm::kIdRadioOtherIncrease, OtherIncrease, false, Cleared::Default, kNone, nullptr},
};

// Linear search over the rows; an id that is no type radio gives nullptr, which chooseType
// ignores.
const TypeRow* RowForRadio(int radio) {
    for (const TypeRow& row : kTypeRows)
        if (row.radio == radio)
            return &row;
    return nullptr;
}

// A type counts only when its value lies from Check through DebitCard inclusive; accept refuses
// anything else, such as the Unknown that resetType sets.
bool IsEntryType(std::int32_t type) {
    return type >= Check && type <= DebitCard;
}

// Blanks separate the fields of the account file, so a check number may hold none.
bool HasBlank(std::string_view text) {
    return text.find_first_of(" \t") != std::string_view::npos;
}

// Keeps the last two characters: "2024" becomes "24", while "7" stays "7".
std::string LastTwo(std::string_view text) {
    return std::string(text.substr(text.size() > 2 ? text.size() - 2 : 0));
}

std::string Cut(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, std::min(text.size(), limit)));
}

// Two-digit years 0 to 50 count as 2000s and 51 to 99 as 1900s: 24 gives 2024, 75 gives 1975.
// stepDate uses it only to know whether February has 29 days.
int FullYear(int twoDigits) {
    return twoDigits < 51 ? 2000 + twoDigits : 1900 + twoDigits;
}

} // namespace

// Walks positions 1 through count. highest is seeded by the first check found rather than compared
// with 0, so the maximum holds even when every number parses below 0. Checks numbered 1043 and
// 1050 give 1051.
std::int64_t NextCheckNumber(DLL<Entry>& entries) {
    bool anyCheck = false;
    std::int64_t highest = 0;
    for (std::int32_t p = 1; p <= entries.count(); ++p) {
        const Entry e = entries.Get(p);
        if (e.type != Check)
            continue;
        std::int64_t number = ParseLongGeneral(e.checkNumber.view());
        highest = anyCheck ? std::max(highest, number) : number;
        anyCheck = true;
    }
    return anyCheck ? highest + 1 : 0;
}

// Joins the type's entry text, the check number for checks only, the formatted amount,
// month/day/year as stored, and the comment; each part but the last ends in a space.
std::string EntryDescription(const Entry& entry) {
    std::string text(NamesOf(entry.type).entryText);
    if (entry.type == Check)
        text += entry.checkNumber.str() + " ";
    text += "Amount: " + FormatMoney(entry.amount.view()) + " ";
    text += "Date: " + entry.month.str() + "/" + entry.day.str() + "/" + entry.year.str() + " ";
    text += "Comments: " + entry.comment.str();
    return text;
}

std::string EntryEchoText(const Entry& entry, bool addMode, bool firstOfSeries) {
    if (!addMode)
        return "Unmodified: " + EntryDescription(entry);
    if (firstOfSeries)
        return kFirstOfSeriesEcho;
    return "Last Entry: " + EntryDescription(entry);
}

// Month, day and year take two characters each. type() never reaches the 0 of an unknown id,
// because field() has already returned nullptr for it.
std::size_t EntryForm::FieldLimit(int controlId) {
    switch (controlId) {
    case kIdCheckNumber:
        return 20;
    case kIdAmount:
        return 20; // the 19 digits of a stored amount and the point
    case kIdMonth:
    case kIdDay:
    case kIdYear:
        return 2;
    case kIdComment:
        return kCommentLength;
    default:
        return 0;
    }
}

// The mode decides the labels and the starting texts; the comment list is loaded afterwards in
// both modes.
EntryForm::EntryForm(Host& host, const ProgramSettings& settings, const CommentList& comments,
                     EntrySession& session)
    : m_host(host), m_settings(settings), m_comments(comments), m_session(session) {
    if (m_session.addMode)
        openAdd();
    else
        openModify();
    fillComments();
    // The check number is the first control of the template.
    requestFocus(kIdCheckNumber);
}

// Every run of an add series starts with an empty check number, amount and comment, no type chosen
// and cleared ticked; only the date carries over between runs.
void EntryForm::openAdd() {
    m_title = "Add Account Entries";
    m_echo = EntryEchoText(m_session.lastEntry, true, m_session.firstOfSeries);
    m_okLabel = "&Enter";
    m_cancelLabel = "&Quit";

    Entry& w = m_session.workingEntry;
    const bool hasEntries = m_session.entryList && m_session.entryList->count() > 0;
    // A first run that has the newest entry's date at hand takes the else branch. Any other run on
    // a non-empty list shows the working entry's date as it stands, without checking it.
    if (hasEntries && !(m_session.firstOfSeries && m_session.hasDefaultDate)) {
        // Later runs of a series start from the date of the entry before.
        m_month = Cut(w.month.view(), FieldLimit(kIdMonth));
        m_day = Cut(w.day.view(), FieldLimit(kIdDay));
        m_year = LastTwo(w.year.view());
    } else {
        if (hasEntries) {
            m_month = Cut(m_session.defaultMonth.view(), FieldLimit(kIdMonth));
            m_day = Cut(m_session.defaultDay.view(), FieldLimit(kIdDay));
            m_year = LastTwo(m_session.defaultYear.view());
        } else {
            // With an empty list the host's date is shown.
            Date today = m_host.today();
            m_month = std::to_string(today.month);
            m_day = std::to_string(today.day);
            // Adding 100 before the second modulo keeps the result in 0..99 even for a negative
            // year; 2007 gives 7, which the padding turns into "07".
            int yy = ((today.year % 100) + 100) % 100;
            m_year = (yy < 10 ? "0" : "") + std::to_string(yy);
        }
        // A refused date part goes back to the entry's: let that be the date shown.
        std::string month = m_month, day = m_day, year = m_year;
        // The parts are checked on copies, so the shown texts stay as built. The entry takes the
        // date only when all three parts pass; the year's emptiness is tested before it is parsed.
        if (ParseField(month, 'm') && ParseField(day, 'd') && !year.empty() &&
            ParseField(year, 'y')) {
            w.month = month;
            w.day = day;
            w.year = ExpandYear(year);
        }
    }
    // Cleared starts ticked on each add run until a type radio applies its own default.
    m_cleared = true;
    resetType();
    m_checkNumber.clear();
    m_amount.clear();
    m_comment.clear();
}

// Fills every field from the working entry. The amount is formatted and then cut to 20 characters,
// so both the shown text and the stored amount are kept for leaveAmount and accept.
void EntryForm::openModify() {
    m_title = "Checkbook Entry";
    m_okLabel = "&OK";
    m_cancelLabel = "&Cancel";
    const Entry& w = m_session.workingEntry;
    m_echo = EntryEchoText(w, false, false);
    m_checkNumber = Cut(w.checkNumber.view(), FieldLimit(kIdCheckNumber));
    m_day = Cut(w.day.view(), FieldLimit(kIdDay));
    m_month = Cut(w.month.view(), FieldLimit(kIdMonth));
    m_year = LastTwo(w.year.view());
    m_amount = Cut(FormatMoney(w.amount.view()), FieldLimit(kIdAmount));
    m_shownAmount = m_amount;
    m_entryAmount = w.amount.str();
    m_comment = Cut(w.comment.view(), FieldLimit(kIdComment));
    m_cleared = w.cleared == 1;
    // Stays 0 when the entry's type matches no radio, for example Unknown, so accept will ask for
    // a type.
    m_radio = 0;
    if (w.type == Check) {
        m_radio = w.comment == std::string_view("voided") ? kIdRadioVoided : kIdRadioCheck;
    } else {
        for (const TypeRow& row : kTypeRows)
            if (!row.isCheck && row.type == w.type)
                m_radio = row.radio;
    }
}

// Clears the chosen type in the form and in the working entry, unselects the entry and sets its
// comment to none; the comment field's text is left alone.
void EntryForm::resetType() {
    m_radio = 0;
    Entry& w = m_session.workingEntry;
    w.selected = 0;
    w.type = Unknown;
    w.comment = kNone;
}

void EntryForm::fillComments() {
    m_commentItems = m_comments.texts();
}

// One mapping from control id to string member serves both text() and field().
std::string EntryForm::*EntryForm::FieldMember(int controlId) {
    switch (controlId) {
    case kIdCheckNumber:
        return &EntryForm::m_checkNumber;
    case kIdAmount:
        return &EntryForm::m_amount;
    case kIdMonth:
        return &EntryForm::m_month;
    case kIdDay:
        return &EntryForm::m_day;
    case kIdYear:
        return &EntryForm::m_year;
    case kIdComment:
        return &EntryForm::m_comment;
    default:
        return nullptr;
    }
}

const std::string& EntryForm::text(int controlId) const {
    // A static empty string lets a non-field id return a reference without a member to point at.
    static const std::string empty;
    std::string EntryForm::*member = FieldMember(controlId);
    return member ? this->*member : empty;
}

std::string* EntryForm::field(int controlId) {
    std::string EntryForm::*member = FieldMember(controlId);
    return member ? &(this->*member) : nullptr;
}

void EntryForm::type(int controlId, std::string_view text) {
    if (std::string* f = field(controlId))
        *f = Cut(text, FieldLimit(controlId));
}

void EntryForm::requestFocus(int controlId, bool selectAll) {
    m_focus = FocusRequest{controlId, selectAll};
}

// One-shot: a second call with no action in between returns nullopt.
std::optional<EntryForm::FocusRequest> EntryForm::takeFocusRequest() {
    std::optional<FocusRequest> request = m_focus;
    m_focus.reset();
    return request;
}

// An empty field stores none. A blank, or more than nine characters, only shows a message and
// leaves the entry's earlier number; the focus is not moved.
void EntryForm::leaveCheckNumber() {
    if (m_checkNumber.empty()) {
        m_session.workingEntry.checkNumber = kNone;
    } else if (HasBlank(m_checkNumber)) {
        m_host.messageBox(kBlankMessage, "Error");
    } else if (m_checkNumber.size() > kCheckNumberLength) {
        m_host.messageBox(kNineMessage, "Error");
    } else {
        m_session.workingEntry.checkNumber = m_checkNumber;
    }
}

void EntryForm::leaveAmount() {
    // An empty amount is left for accept to refuse.
    if (m_amount.empty())
        return;
    std::string cents = m_amount;
    // In modify mode an untouched field keeps the entry's exact stored amount instead of parsing
    // the formatted text, which may have been cut to 20 characters.
    if (!m_shownAmount.empty() && m_amount == m_shownAmount) {
        cents = m_entryAmount;
    } else if (!ParseField(cents, 'a')) {
        // On a refused amount the field shows 0.00 with its text selected, while the entry keeps
        // its previous amount.
        m_amount = "0.00";
        m_host.messageBox(kAmountMessage, "Error");
        requestFocus(kIdAmount, true);
        return;
    }
    m_session.workingEntry.amount = cents;
}

// Works on a copy of the field text, so a refused text is replaced with the entry's value only in
// the field. The default branch serves the year; callers pass only the three date ids.
std::optional<std::string> EntryForm::checkDatePart(int controlId) {
    Entry& w = m_session.workingEntry;
    std::string text = *field(controlId);
    switch (controlId) {
    case kIdMonth:
        if (ParseField(text, 'm'))
            return text;
        m_host.messageBox(kMonthMessage, "Error");
        m_month = Cut(w.month.view(), FieldLimit(kIdMonth));
        break;
    case kIdDay:
        if (ParseField(text, 'd'))
            return text;
        m_host.messageBox(kDayMessage, "Error");
        m_day = Cut(w.day.view(), FieldLimit(kIdDay));
        break;
    default:
        if (ParseField(text, 'y'))
            return text;
        m_host.messageBox(kYearMessage, "Error");
        m_year = LastTwo(w.year.view());
        break;
    }
    requestFocus(controlId, true);
    return std::nullopt;
}

void EntryForm::leaveMonth() {
    // An empty part is skipped here, and accept reports the missing date. A passing text is
    // written back to the field in its normalised form as well.
    if (m_month.empty())
        return;
    if (std::optional<std::string> month = checkDatePart(kIdMonth)) {
        m_session.workingEntry.month = *month;
        m_month = *month;
    }
}

void EntryForm::leaveDay() {
    if (m_day.empty())
        return;
    if (std::optional<std::string> day = checkDatePart(kIdDay)) {
        m_session.workingEntry.day = *day;
        m_day = *day;
    }
}

void EntryForm::leaveYear() {
    if (m_year.empty())
        return;
    // The year field keeps its two-digit text, while the entry stores what ExpandYear makes of it.
    if (std::optional<std::string> year = checkDatePart(kIdYear))
        m_session.workingEntry.year = ExpandYear(*year);
}

// An empty comment does not clear the entry's comment; accept stores none for it.
void EntryForm::leaveComment() {
    std::string comment = Cut(m_comment, kCommentLength);
    if (!comment.empty())
        m_session.workingEntry.comment = comment;
}

void EntryForm::leave(int controlId) {
    switch (controlId) {
    case kIdCheckNumber:
        leaveCheckNumber();
        break;
    case kIdAmount:
        leaveAmount();
        break;
    case kIdMonth:
        leaveMonth();
        break;
    case kIdDay:
        leaveDay();
        break;
    case kIdYear:
        leaveYear();
        break;
    case kIdComment:
        leaveComment();
        break;
    default:
        break;
    }
}

// Updates both; accept writes m_cleared to the entry again when it commits.
void EntryForm::clickCleared(bool checked) {
    m_cleared = checked;
    m_session.workingEntry.cleared = checked ? 1 : 0;
}

// The next number is taken from the account's list before resetType runs. The cleared box is
// ticked when the row forces Checked, and otherwise follows the settings' default for the type.
void EntryForm::chooseType(int radioId) {
    const TypeRow* row = RowForRadio(radioId);
    if (!row)
        return;
    std::int64_t next = 0;
    if (row->isCheck && m_session.entryList)
        next = NextCheckNumber(*m_session.entryList);
    resetType();
    m_cleared = row->cleared == Cleared::Checked || m_settings.defaultCleared[row->type];
    m_radio = radioId;
    m_session.workingEntry.type = row->type;

    if (row->isCheck) {
        // A number that could not be stored is not proposed.
        std::string proposed = std::to_string(next);
        // A check number already typed wins over the proposal; a list without checks gives 0, and
        // then nothing is proposed.
        if (m_checkNumber.empty() && next > 0 && proposed.size() <= kCheckNumberLength)
            m_checkNumber = proposed;
    } else {
        // Every non-check type gets none, overwriting a typed number.
        m_checkNumber = kNone;
    }
    if (row->comment)
        m_comment = row->comment;
    if (row->amount)
        m_amount = row->amount;

    // A plain check jumps to the amount only when its number is filled and the amount is not.
    // Voided sets 0.00, so its focus stays put; other types ask for the amount when it is empty.
    if (radioId == kIdRadioCheck) {
        requestFocus(m_amount.empty() && !m_checkNumber.empty() ? kIdAmount : kIdCheckNumber);
    } else if (m_amount.empty()) {
        requestFocus(kIdAmount);
    }
}

void EntryForm::stepDate(int direction) {
    // Does nothing unless all three parts are filled and pass checkDatePart, which shows the first
    // failing part's message. Only the field texts change; the entry takes the date when the
    // fields are left or the form is accepted.
    if (m_day.empty() || m_month.empty() || m_year.empty())
        return;
    // The buttons step only a date the field checks would take.
    for (int id : {kIdMonth, kIdDay, kIdYear})
        if (!checkDatePart(id))
            return;
    int day = ParseInt(m_day);
    int month = ParseInt(m_month);
    int year = ParseInt(m_year);
    // The leap flag comes from the year before the step. It matters only in February, which a year
    // rollover never touches.
    const bool leap = IsLeapYear(FullYear(year));

    // Going back from 1/3 gives 29/2 in a leap year (24 means 2024) and 28/2 otherwise; 1/1/00
    // goes back to 31/12/99.
    if (direction < 0) {
        if (day == 1 && month == 1) {
            day = 31;
            month = 12;
            year = year == 0 ? 99 : year - 1;
        } else if (day == 1 && month == 3) {
            day = leap ? 29 : 28;
            month = 2;
        } else if (day == 1 && (month == 2 || month == 4 || month == 6 || month == 8 ||
                                month == 9 || month == 11)) {
            day = 31;
            --month;
        } else if (day == 1 && (month == 5 || month == 7 || month == 10 || month == 12)) {
            day = 30;
            --month;
        } else {
            --day;
        }
    } else {
        // Going forward compares with >=, so a day past the month's end, such as 31/4, also rolls
        // to 1/5; 31/12/99 goes to 1/1/00.
        const bool thirty = month == 4 || month == 6 || month == 9 || month == 11;
        if (day >= 31 && month == 12) {
            day = 1;
            month = 1;
            year = year == 99 ? 0 : year + 1;
        } else if ((month == 2 && day >= (leap ? 29 : 28)) || (thirty && day >= 30) ||
                   (month != 2 && !thirty && month != 12 && day >= 31)) {
            day = 1;
            ++month;
        } else {
            ++day;
        }
    }
    m_day = std::to_string(day);
    m_month = std::to_string(month);
    // The year is padded to two digits; the day and month are not.
    m_year = (year < 10 ? "0" : "") + std::to_string(year);
}

// Checks the type, then the check number, the amount and the date; each failure shows a message
// and returns false, so the dialog stays open. The check number, amount and comment written before
// a later failure remain in the working entry.
bool EntryForm::accept() {
    Entry& w = m_session.workingEntry;
    if (!IsEntryType(w.type)) {
        m_host.messageBox(kNoTypeMessage, "Error");
        return false;
    }
    // A number that leaveCheckNumber would refuse is stored as none here, without that function's
    // message.
    if (m_checkNumber.empty() || m_checkNumber.size() > kCheckNumberLength ||
        HasBlank(m_checkNumber))
        w.checkNumber = kNone;
    else
        w.checkNumber = m_checkNumber;
    // For a Check, an empty, blank or over-long number therefore ends here.
    if (w.type == Check && w.checkNumber == std::string_view(kNone)) {
        m_host.messageBox(kCheckNumberMessage, "Need a Check Number");
        requestFocus(kIdCheckNumber);
        return false;
    }
    if (m_amount.empty()) {
        m_host.messageBox(kNoAmountMessage, "Need to Enter an Amount");
        return false;
    }
    std::string cents = m_amount;
    if (!m_shownAmount.empty() && m_amount == m_shownAmount) {
        cents = m_entryAmount;
    } else if (!ParseField(cents, 'a')) {
        m_host.messageBox(kAmountMessage, "Error");
        requestFocus(kIdAmount);
        return false;
    }
    w.amount = cents;
    std::string comment = Cut(m_comment, kCommentLength);
    w.comment = comment.empty() ? std::string(kNone) : comment;
    if (m_day.empty() || m_month.empty() || m_year.empty()) {
        m_host.messageBox(kDateMessage, "Check Date");
        return false;
    }
    // A date part typed but never left has not been checked yet.
    std::optional<std::string> month = checkDatePart(kIdMonth);
    if (!month)
        return false;
    std::optional<std::string> day = checkDatePart(kIdDay);
    if (!day)
        return false;
    std::optional<std::string> year = checkDatePart(kIdYear);
    if (!year)
        return false;
    // The month and day fields take the normalised text, while the year field is left as typed.
    m_month = *month;
    m_day = *day;
    w.month = *month;
    w.day = *day;
    w.year = ExpandYear(*year);
    w.cleared = m_cleared ? 1 : 0;
    // In add mode the accepted entry becomes the echo of the next run.
    if (m_session.addMode) {
        m_session.lastEntry = w;
        m_session.firstOfSeries = false;
    }
    // quit's Yes sets stopAfterEntry, so that acceptance ends the series.
    m_outcome = m_session.stopAfterEntry ? EntryOutcome::AcceptedAndStop : EntryOutcome::Accepted;
    return true;
}

// In add mode with a comment or amount typed, Yes saves through accept and returns its result, so
// a failing check keeps the dialog open with stopAfterEntry still set. No, or nothing typed,
// cancels the run.
bool EntryForm::quit() {
    if (m_session.addMode && (!m_comment.empty() || !m_amount.empty()) &&
        m_host.messageBox(kSaveQuestion, "Just Checking", MessageButtons::YesNo) ==
            MessageAnswer::Yes) {
        m_session.stopAfterEntry = true;
        return accept();
    }
    // The series ends here, so a Yes given earlier in this run must not end the next one.
    m_session.stopAfterEntry = false;
    m_outcome = EntryOutcome::Cancelled;
    return true;
}

void EntryForm::help() {
    m_host.help(kHelpTopic);
}

// The caller's dialog may change the comment list, so the items are loaded again and the old text
// is cleared; a null function only reloads.
void EntryForm::customize(const std::function<void()>& runCustomizeDialog) {
    if (runCustomizeDialog)
        runCustomizeDialog();
    fillComments();
    m_comment.clear();
}

} // namespace corvane
