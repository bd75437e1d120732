#pragma once

#include "entry/entry_session.h"
#include "model/dll.h"
#include "model/entry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class CommentList;
class Host;
struct ProgramSettings;

// The highest check number of the list's checks plus 1 ("none" counts as 0); 0 when the list
// holds no check. The list is only read.
std::int64_t NextCheckNumber(DLL<Entry>& entries);

// "Check: 1043 Amount: 12.34 Date: 3/7/2024 Comments: Rent" and the like.
std::string EntryDescription(const Entry& entry);

// The text of the echo field: the last entry of an add series (or the note shown before the
// first one), or the entry as it was before a modification.
std::string EntryEchoText(const Entry& entry, bool addMode, bool firstOfSeries);

// "EntryDialog": types one entry into the session's workingEntry, in add or modify mode.
// Field checks run when a field is left and again on accepting; messages go through the host.
class EntryForm {
public:
    // Control ids of the template.
    static constexpr int kIdCancel = 2; // "&Cancel", "&Quit" in add mode
    static constexpr int kIdRadioCheck = 80;
    static constexpr int kIdRadioVoided = 81;
    static constexpr int kIdRadioATM = 82;
    static constexpr int kIdRadioAutomatic = 83;
    static constexpr int kIdRadioOtherDebit = 84;
    static constexpr int kIdRadioDeposit = 85;
    static constexpr int kIdRadioInterest = 86;
    static constexpr int kIdRadioOtherIncrease = 87;
    static constexpr int kIdCleared = 88;
    static constexpr int kIdPlus = 90;
    static constexpr int kIdMinus = 91;
    static constexpr int kIdOk = 92; // "&OK", "&Enter" in add mode
    static constexpr int kIdHelp = 93;
    static constexpr int kIdEcho = 94;
    static constexpr int kIdCustomize = 95;
    static constexpr int kIdCheckNumber = 100;
    static constexpr int kIdAmount = 101;
    static constexpr int kIdMonth = 102;
    static constexpr int kIdDay = 103;
    static constexpr int kIdYear = 104;
    static constexpr int kIdRadioDebitCard = 105;
    static constexpr int kIdTypeGroup = 106;
    static constexpr int kIdComment = 193;

    // The messages of the amount and date fields, given alike by every dialog that takes an
    // amount or a date typed as month, day and two-digit year (all with the caption "Error",
    // the missing date with "Check Date").
    static constexpr const char* kAmountMessage =
        "Please enter the amount as a number without a dollar sign.  If you include a decimal "
        "point, make sure it is in the correct place.";
    static constexpr const char* kMonthMessage =
        "Please enter the month as a two digit number between 1 and 12";
    static constexpr const char* kDayMessage =
        "Please enter the day as a two digit number between 1 and 31";
    static constexpr const char* kYearMessage = "Please enter the year as a two digit number";
    static constexpr const char* kDateMessage = "Please enter a Month, Day, and Year";

    static constexpr int kHelpTopic = 300;
    // A stored check number has at most this many characters.
    static constexpr std::size_t kCheckNumberLength = 9;
    static constexpr std::size_t kCommentLength = 30;

    // How many characters an edit (or the comment combo box) holds; 0 for other ids. The
    // check number edit takes more than can be stored, so that an over-long number is
    // answered with its message rather than cut unseen.
    static std::size_t FieldLimit(int controlId);

    // Opens the form in the session's mode.
    EntryForm(Host& host, const ProgramSettings& settings, const CommentList& comments,
              EntrySession& session);

    // What the dialog shows.
    const std::string& title() const { return m_title; }
    const std::string& okLabel() const { return m_okLabel; }
    const std::string& cancelLabel() const { return m_cancelLabel; }
    const std::string& echoText() const { return m_echo; }
    const std::vector<std::string>& commentItems() const { return m_commentItems; }
    // The text of an edit or of the comment combo box; empty for other ids.
    const std::string& text(int controlId) const;
    bool cleared() const { return m_cleared; }
    // The checked type radio, 0 when none is.
    int checkedRadio() const { return m_radio; }

    // User actions.
    // Typing: the field's whole new text, cut to its limit. Ids that are not fields are ignored.
    void type(int controlId, std::string_view text);
    void leaveCheckNumber();
    void leaveAmount();
    void leaveMonth();
    void leaveDay();
    void leaveYear();
    void leaveComment();
    // Calls the leave action of the field with this id.
    void leave(int controlId);
    void clickCleared(bool checked);
    void chooseType(int radioId);
    // direction +1 for "&+", -1 for "&-".
    void stepDate(int direction);
    // "&OK" / "&Enter". Returns true when the dialog ends.
    bool accept();
    // "&Cancel" / "&Quit", and Escape. Returns true when the dialog ends.
    bool quit();
    void help();
    // "C&ustomize": runs the comments dialog, then fills the combo box again with an empty text.
    void customize(const std::function<void()>& runCustomizeDialog);

    // How the run ended; Cancelled while it goes on.
    EntryOutcome outcome() const { return m_outcome; }

    // Where the last action put the focus.
    struct FocusRequest {
        int controlId = 0;
        bool selectAll = false;
        bool operator==(const FocusRequest&) const = default;
    };
    // The focus asked for since the last call, if any; cleared by the call.
    std::optional<FocusRequest> takeFocusRequest();

private:
    // The member holding the text of a field, nullptr for other ids.
    static std::string EntryForm::*FieldMember(int controlId);
    std::string* field(int controlId);
    void openAdd();
    void openModify();
    void resetType();
    void fillComments();
    void requestFocus(int controlId, bool selectAll = false);
    // Validates a date field; on failure shows its message, puts the entry's value back and
    // returns the focus to it. The normalised text on success.
    std::optional<std::string> checkDatePart(int controlId);

    Host& m_host;
    const ProgramSettings& m_settings;
    const CommentList& m_comments;
    EntrySession& m_session;

    std::string m_title;
    std::string m_okLabel;
    std::string m_cancelLabel;
    std::string m_echo;
    std::vector<std::string> m_commentItems;

    std::string m_checkNumber;
    std::string m_amount;
    // Modifying: the amount as the form showed it, and the entry's own amount. A field left as
    // shown keeps the entry's amount, however long (a file may hold amounts longer than may be
    // typed).
    std::string m_shownAmount;
    std::string m_entryAmount;
    std::string m_month;
    std::string m_day;
    std::string m_year;
    std::string m_comment;
    bool m_cleared = false;
    int m_radio = 0;

    std::optional<FocusRequest> m_focus;
    EntryOutcome m_outcome = EntryOutcome::Cancelled;
};

} // namespace corvane
