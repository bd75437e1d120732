/*
 * Holds the audit dialog's state apart from Qt: the field texts keyed by control id, the last
 * search result, and whether that result came from the missing-checks search. press sends a button
 * id to a search. The search reads and checks its fields, reporting problems through the host's
 * message box and a pending focus request, then fills m_result inside show. lineCount and line
 * turn that result into the list's text. modify hands the chosen entry, or a new series for
 * missing checks, to the entry dialog, and adds what was accepted to m_accepted.
 */
#include "audit/audit_form.h"

#include "entry/entry_series.h"
#include "model/money.h"
#include "model/sort.h"
#include "platform/host.h"
#include "program/comment_list.h"

#include <algorithm>
#include <tuple>

namespace corvane {

namespace {

constexpr const char* kAmountEmpty = "An amount from must be entered ";
constexpr const char* kAmountInvalid =
    "Please enter the amount as a number with a decimal point, for example: 123.45";
constexpr const char* kDateEmpty = "Please enter a date";
constexpr const char* kDayInvalid = "Please enter the day as a number between 1 and 31";
constexpr const char* kMonthInvalid = "Please enter the Month as a number between 1 and 12";
constexpr const char* kYearInvalid = "Please enter the Year as a two digit number";
constexpr const char* kNoTarget =
    "Please select a comment to search for by clicking the arrow to the right of the combo-box "
    "beneath the \"Audit by Comments\" button";
constexpr const char* kNoItems = "There are no items to modify.";
constexpr const char* kFixMissing =
    "Note how many missing checks there are, you can add these checks to your list of entries "
    "in the dialog boxes which will appear next ";
constexpr const char* kNothingSelected = "Please select an item to modify";
constexpr const char* kNone = "none";

constexpr std::size_t kAmountWidth = 20; // 19 digits of cents and the point
constexpr std::size_t kDatePartWidth = 3;
constexpr std::size_t kYearWidth = 4;
constexpr std::size_t kCommentWidth = 30;

// Shown as one extra line after the listed rows when the result says it was cut.
const std::string kCutLine =
    "Only the first " + std::to_string(kAuditLineLimit) + " lines are listed.";

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A typed year as four digits: one or two digits are widened (below 51 is 20yy, else 19yy), four
// digits (a year already widened on leaving the field) stay. Anything else is refused.
std::optional<std::string> WidenYear(std::string_view text) {
    // Three digits, or more than four, are refused. Four digits is the only long form accepted, so
    // a year already widened on leaving the field passes again unchanged.
    if (!AllDigits(text) || text.empty() || text.size() == 3 || text.size() > kYearWidth)
        return std::nullopt;
    if (text.size() == 4)
        return std::string(text);
    std::string yy(text);
    if (!ParseField(yy, 'y'))
        return std::nullopt;
    return ExpandYear(yy);
}

// Example: "2024" gives "24"; a text of two characters or fewer comes back as it is.
std::string LastTwo(std::string_view year) {
    return std::string(year.size() > 2 ? year.substr(year.size() - 2) : year);
}

} // namespace

// Any id not named here, such as a button, gets 0.
std::size_t AuditForm::FieldLimit(int controlId) {
    switch (controlId) {
    case kIdChecksFrom:
    case kIdChecksTo:
    case kIdWithdrawalsFrom:
    case kIdWithdrawalsTo:
        return kAmountWidth;
    case kIdCheckStartMonth:
    case kIdCheckStartDay:
    case kIdCheckEndMonth:
    case kIdCheckEndDay:
    case kIdWithdrawalStartMonth:
    case kIdWithdrawalStartDay:
    case kIdWithdrawalEndMonth:
    case kIdWithdrawalEndDay:
        return kDatePartWidth;
    case kIdCheckStartYear:
    case kIdCheckEndYear:
    case kIdWithdrawalStartYear:
    case kIdWithdrawalEndYear:
        return kYearWidth;
    case kIdComment:
        return kCommentWidth;
    default:
        return 0;
    }
}

bool AuditForm::IsYearField(int controlId) {
    return controlId == kIdCheckStartYear || controlId == kIdCheckEndYear ||
           controlId == kIdWithdrawalStartYear || controlId == kIdWithdrawalEndYear;
}

AuditForm::AuditForm(Host& host, const CommentList& comments, DLL<Entry>& entries)
    : m_host(host), m_entries(entries), m_commentItems(comments.texts()) {
    // Every field is created empty here. text and type ignore any id not made now, so this list
    // alone decides which ids are fields.
    for (int id :
         {kIdChecksFrom, kIdChecksTo, kIdWithdrawalsFrom, kIdWithdrawalsTo, kIdCheckStartMonth,
          kIdCheckStartDay, kIdCheckStartYear, kIdCheckEndMonth, kIdCheckEndDay, kIdCheckEndYear,
          kIdWithdrawalStartMonth, kIdWithdrawalStartDay, kIdWithdrawalStartYear,
          kIdWithdrawalEndMonth, kIdWithdrawalEndDay, kIdWithdrawalEndYear, kIdComment})
        m_fields[id];
    const std::int32_t n = entries.count();
    if (n > 0) {
        // The first and last entries of the low-to-high order, found in one walk: the order is
        // total, so they are the ones that sorting by it would put at the ends.
        const Entry* low = nullptr;
        const Entry* high = nullptr;
        entries.forEach([&](const Entry& e) {
            if (!low || EntryBefore(e, *low, SortLowToHigh))
                low = &e;
            if (!high || EntryBefore(*high, e, SortLowToHigh))
                high = &e;
        });
        // Both the check range and the withdrawal range start as the same span, from the lowest to
        // the highest entry in SortLowToHigh.
        type(kIdChecksFrom, FormatMoney(low->amount.view()));
        type(kIdWithdrawalsFrom, FormatMoney(low->amount.view()));
        type(kIdChecksTo, FormatMoney(high->amount.view()));
        type(kIdWithdrawalsTo, FormatMoney(high->amount.view()));
    }
    // Sorted even when empty. From here on the entries are in chronological order, which the date
    // defaults below rely on.
    SortTheEntries(entries, SortChronological);
    if (n > 0) {
        // Get is used 1-based here: 1 is the earliest entry and n the latest.
        const Entry first = entries.Get(1);
        const Entry last = entries.Get(n);
        for (auto [month, day, year] :
             {std::tuple{kIdCheckStartMonth, kIdCheckStartDay, kIdCheckStartYear},
              std::tuple{kIdWithdrawalStartMonth, kIdWithdrawalStartDay, kIdWithdrawalStartYear}}) {
            type(month, first.month.view());
            type(day, first.day.view());
            // Years are filled in as two digits, the form a user types; WidenYear accepts both
            // this and four digits.
            type(year, LastTwo(first.year.view()));
        }
        for (auto [month, day, year] :
             {std::tuple{kIdCheckEndMonth, kIdCheckEndDay, kIdCheckEndYear},
              std::tuple{kIdWithdrawalEndMonth, kIdWithdrawalEndDay, kIdWithdrawalEndYear}}) {
            type(month, last.month.view());
            type(day, last.day.view());
            type(year, LastTwo(last.year.view()));
        }
    }
}

const std::string& AuditForm::text(int controlId) const {
    // A function-local static gives unknown ids a reference that stays valid.
    static const std::string empty;
    auto it = m_fields.find(controlId);
    return it == m_fields.end() ? empty : it->second;
}

void AuditForm::type(int controlId, std::string_view text) {
    auto it = m_fields.find(controlId);
    if (it == m_fields.end())
        return;
    // Text longer than FieldLimit is cut, so the constructor's defaults obey the same limit as
    // typing.
    it->second.assign(text.substr(0, std::min(text.size(), FieldLimit(controlId))));
}

std::optional<int> AuditForm::takeFocusRequest() {
    // Returns and clears the pending focus, so each request is used at most once.
    std::optional<int> focus = m_focus;
    m_focus.reset();
    return focus;
}

// A refusal without a focus id leaves any earlier request in place.
void AuditForm::refuse(const char* message, const char* caption, std::optional<int> focus) {
    m_host.messageBox(message, caption);
    if (focus)
        m_focus = focus;
}

std::optional<Cents> AuditForm::readAmount(int controlId) {
    std::string amount = text(controlId);
    if (amount.empty()) {
        refuse(kAmountEmpty, "Error", std::nullopt);
        return std::nullopt;
    }
    // The range opens with the account's smallest and largest amounts, which may be longer
    // than a typed amount may be.
    if (!ParseStoredAmount(amount)) {
        refuse(kAmountInvalid, "Error", controlId);
        return std::nullopt;
    }
    return ParseLong(amount);
}

std::optional<Date> AuditForm::readDate(int monthId, int dayId, int yearId) {
    // Fields are checked day, then month, then year; the first failure is the only one reported.
    std::string day = text(dayId);
    std::string month = text(monthId);
    const std::string& year = text(yearId);
    if (day.empty()) {
        refuse(kDateEmpty, "Audit Error", std::nullopt);
        return std::nullopt;
    }
    if (!ParseField(day, 'd')) {
        refuse(kDayInvalid, "Audit Error", dayId);
        return std::nullopt;
    }
    if (month.empty()) {
        refuse(kDateEmpty, "Audit Error", std::nullopt);
        return std::nullopt;
    }
    if (!ParseField(month, 'm')) {
        refuse(kMonthInvalid, "Audit Error", monthId);
        return std::nullopt;
    }
    if (year.empty()) {
        refuse(kDateEmpty, "Audit Error", std::nullopt);
        return std::nullopt;
    }
    std::optional<std::string> widened = WidenYear(year);
    if (!widened) {
        refuse(kYearInvalid, "Audit Error", yearId);
        return std::nullopt;
    }
    // Date is built year, month, day, with the year already widened to four digits.
    return Date{ParseInt(*widened), ParseInt(month), ParseInt(day)};
}

// Clears the old result and marks a search as done before running it. Because of this, lineCount
// shows at least the "none" line even for an empty result. The busy hook, when set, brackets only
// the search itself.
template <typename Search> void AuditForm::show(Search search) {
    m_result.clear();
    m_searched = true;
    if (m_busy)
        m_busy(true);
    search(m_result);
    if (m_busy)
        m_busy(false);
}

void AuditForm::checksBetween() {
    m_missingMode = false;
    // The upper bound is read first and the lower one only if it passed, so each press shows at
    // most one refusal. m_missingMode is already cleared even when a field is refused, while the
    // previous result stays listed.
    std::optional<Cents> to = readAmount(kIdChecksTo);
    std::optional<Cents> from = to ? readAmount(kIdChecksFrom) : std::nullopt;
    if (from && to)
        show([&](AuditResult& r) { ChecksBetween(m_entries, *from, *to, r); });
}

void AuditForm::withdrawalsBetween() {
    m_missingMode = false;
    std::optional<Cents> to = readAmount(kIdWithdrawalsTo);
    std::optional<Cents> from = to ? readAmount(kIdWithdrawalsFrom) : std::nullopt;
    if (from && to)
        show([&](AuditResult& r) { WithdrawalsBetween(m_entries, *from, *to, r); });
}

void AuditForm::checksDatedBetween() {
    m_missingMode = false;
    // Dates follow the same order: the end is read only if the start was accepted.
    std::optional<Date> start = readDate(kIdCheckStartMonth, kIdCheckStartDay, kIdCheckStartYear);
    std::optional<Date> end =
        start ? readDate(kIdCheckEndMonth, kIdCheckEndDay, kIdCheckEndYear) : std::nullopt;
    if (start && end)
        show([&](AuditResult& r) { ChecksDatedBetween(m_entries, *start, *end, r); });
}

void AuditForm::withdrawalsDatedBetween() {
    m_missingMode = false;
    std::optional<Date> start =
        readDate(kIdWithdrawalStartMonth, kIdWithdrawalStartDay, kIdWithdrawalStartYear);
    std::optional<Date> end =
        start ? readDate(kIdWithdrawalEndMonth, kIdWithdrawalEndDay, kIdWithdrawalEndYear)
              : std::nullopt;
    if (start && end)
        show([&](AuditResult& r) { WithdrawalsDatedBetween(m_entries, *start, *end, r); });
}

void AuditForm::unclearedChecks() {
    m_missingMode = false;
    show([&](AuditResult& r) { UnclearedChecks(m_entries, r); });
}

void AuditForm::missingChecks() {
    show([&](AuditResult& r) { MissingChecks(m_entries, r); });
    // Set after the search; from now on modify offers to add checks instead of changing a listed
    // entry.
    m_missingMode = true;
}

void AuditForm::duplicateChecks() {
    m_missingMode = false;
    show([&](AuditResult& r) { DuplicateChecks(m_entries, r); });
}

void AuditForm::findByComment() {
    // An empty comment is refused before the missing-checks mode is touched, unlike the amount and
    // date searches.
    const std::string& target = text(kIdComment);
    if (target.empty()) {
        refuse(kNoTarget, "Select a target", std::nullopt);
        return;
    }
    m_missingMode = false;
    show([&](AuditResult& r) { FindByComment(m_entries, target, r); });
}

void AuditForm::modify(int selectedLine, const EntryDialogRunner& run) {
    // With no result, including before any search, there is nothing to modify.
    if (m_result.empty()) {
        m_host.messageBox(kNoItems, "No Items");
        return;
    }
    if (m_missingMode) {
        m_host.messageBox(kFixMissing, "Fix Missing Checks");
        // The count returned by RunAddSeries goes into the running total m_accepted, the same as
        // for a single modified entry.
        m_accepted += RunAddSeries(m_entries, run);
        return;
    }
    // The line that says the list was cut, and a missing number's line once another search
    // has ended the missing-checks mode without a result, name no entry.
    if (selectedLine < 0 || static_cast<std::size_t>(selectedLine) >= m_result.size() ||
        m_result.position(static_cast<std::size_t>(selectedLine)) == 0) {
        m_host.messageBox(kNothingSelected, "Nothing Selected");
        return;
    }
    const auto hit = static_cast<std::size_t>(selectedLine);
    // The list keeps showing the entry as it was found.
    m_result.keep(hit);
    // Only the one chosen position is handed on to the entry dialog.
    m_accepted += RunModifySeries(m_entries, {m_result.position(hit)}, run);
}

void AuditForm::help() {
    m_host.help(kHelpTopic);
}

void AuditForm::quit() {
    // Returns to the state before any search, so lineCount reports no lines.
    m_result.clear();
    m_searched = false;
    m_missingMode = false;
}

void AuditForm::leaveYear(int controlId) {
    // An empty year is left as it is here; readDate refuses it when a search runs.
    if (!IsYearField(controlId) || text(controlId).empty())
        return;
    std::optional<std::string> widened = WidenYear(text(controlId));
    if (!widened) {
        refuse(kYearInvalid, "Audit Error", controlId);
        return;
    }
    // The widened four-digit year replaces the typed one, so the dialog shows it after showForm.
    type(controlId, *widened);
}

// Returns true only for Quit, which the dialog takes as closing. Every other id, known or not,
// returns false.
bool AuditForm::press(int buttonId) {
    switch (buttonId) {
    case kIdChecksBetween:
        checksBetween();
        break;
    case kIdWithdrawalsBetween:
        withdrawalsBetween();
        break;
    case kIdChecksDatedBetween:
        checksDatedBetween();
        break;
    case kIdWithdrawalsDatedBetween:
        withdrawalsDatedBetween();
        break;
    case kIdUncleared:
        unclearedChecks();
        break;
    case kIdMissing:
        missingChecks();
        break;
    case kIdDuplicates:
        duplicateChecks();
        break;
    case kIdFindByComment:
        findByComment();
        break;
    case kIdHelp:
        help();
        break;
    case kIdQuit:
        quit();
        return true;
    default:
        break;
    }
    return false;
}

std::size_t AuditForm::lineCount() const {
    // Before any search the list is empty. After one, an empty result still shows one line, and a
    // cut result shows one line more: a cut result of 3 listed lines gives 4.
    if (!m_searched)
        return 0;
    if (m_result.empty())
        return 1;
    return m_result.size() + (m_result.cut() ? 1 : 0);
}

std::string AuditForm::line(std::size_t index) const {
    // "none" for every index when the result is empty, matching lineCount's single line.
    if (m_result.empty())
        return kNone;
    // Any index past the result is the cut line, which lineCount counts only when the result was
    // cut.
    if (index >= m_result.size())
        return kCutLine;
    return m_result.line(index);
}

} // namespace corvane
