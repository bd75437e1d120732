#pragma once

#include "audit/audit_searches.h"
#include "entry/entry_session.h"
#include "model/dll.h"
#include "model/entry.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class CommentList;
class Host;

// "AuditDialog": fixed searches over one account's entries, and the way from a found line to
// the entry dialog. Opening sorts the account chronologically (it stays so unless Missing
// Checks reorders it); the caller sorts it back afterwards.
class AuditForm {
public:
    // Control ids of the template.
    static constexpr int kIdQuit = 2;
    static constexpr int kIdModify = 140;
    static constexpr int kIdChecksBetween = 142;
    static constexpr int kIdChecksTo = 143;
    static constexpr int kIdWithdrawalsBetween = 144;
    static constexpr int kIdChecksDatedBetween = 146;
    static constexpr int kIdWithdrawalsDatedBetween = 148;
    static constexpr int kIdUncleared = 150;
    static constexpr int kIdCheckEndMonth = 152;
    static constexpr int kIdCheckEndDay = 153;
    static constexpr int kIdCheckEndYear = 154;
    static constexpr int kIdWithdrawalEndMonth = 155;
    static constexpr int kIdWithdrawalEndDay = 156;
    static constexpr int kIdWithdrawalEndYear = 157;
    static constexpr int kIdChecksFrom = 158;
    static constexpr int kIdWithdrawalsFrom = 159;
    static constexpr int kIdList = 160;
    static constexpr int kIdHelp = 161;
    static constexpr int kIdMissing = 162;
    static constexpr int kIdDuplicates = 163;
    static constexpr int kIdCheckStartMonth = 200;
    static constexpr int kIdCheckStartDay = 201;
    static constexpr int kIdCheckStartYear = 202;
    static constexpr int kIdWithdrawalStartMonth = 203;
    static constexpr int kIdWithdrawalStartDay = 204;
    static constexpr int kIdWithdrawalStartYear = 205;
    static constexpr int kIdWithdrawalsTo = 206;
    static constexpr int kIdFindByComment = 207;
    static constexpr int kIdComment = 208;

    static constexpr int kHelpTopic = 100;

    // How many characters a field holds (0 for ids that are not fields). The amount fields take
    // the widest amount the account can hold as money text, so that the seeded smallest and
    // largest amounts are never cut.
    static std::size_t FieldLimit(int controlId);
    static bool IsYearField(int controlId);

    // Opens the form over the account's entries: seeds the amount fields with the smallest and
    // largest amount and the date fields with the first and last date, and leaves the list
    // chronological. An account without entries leaves the fields empty.
    AuditForm(Host& host, const CommentList& comments, DLL<Entry>& entries);

    // The text of a field or of the comment box; empty for other ids.
    const std::string& text(int controlId) const;
    // Typing: the field's whole new text, cut to its width. Other ids are ignored.
    void type(int controlId, std::string_view text);
    // The comment box's list: the user's comments in their order.
    const std::vector<std::string>& commentItems() const { return m_commentItems; }

    // The search buttons, Help and Quit by id. Returns true when the dialog ends.
    bool press(int buttonId);

    void checksBetween();
    void withdrawalsBetween();
    void checksDatedBetween();
    void withdrawalsDatedBetween();
    void unclearedChecks();
    void missingChecks();
    void duplicateChecks();
    void findByComment();
    // Modify, or a double click on a line: selectedLine is the list box's selected line, -1
    // for none. After Missing Checks it adds entries, otherwise it modifies the found entry.
    void modify(int selectedLine, const EntryDialogRunner& run);
    void help();
    // Quit, the close box and Escape. The dialog always ends.
    void quit();
    // Leaving a year field: a year that is not a number is refused, a valid one is widened to
    // four digits at once.
    void leaveYear(int controlId);

    // The list box: nothing before the first search, "none" after a search without hits, and
    // a last line of its own when a search stopped at its line limit.
    std::size_t lineCount() const;
    std::string line(std::size_t index) const;
    const AuditResult& result() const { return m_result; }
    bool missingChecksMode() const { return m_missingMode; }

    // Called with true before a search's walk and with false after it (a busy cursor).
    void setBusyHook(std::function<void(bool)> hook) { m_busy = std::move(hook); }

    // How many entries the hand-offs changed or added since the form opened.
    int accepted() const { return m_accepted; }

    // The field that the last action asked to have the focus, if any; cleared by the call.
    std::optional<int> takeFocusRequest();

private:
    std::optional<Cents> readAmount(int controlId);
    std::optional<Date> readDate(int monthId, int dayId, int yearId);
    void refuse(const char* message, const char* caption, std::optional<int> focus);
    template <typename Search> void show(Search search);

    Host& m_host;
    DLL<Entry>& m_entries;
    std::map<int, std::string> m_fields;
    std::vector<std::string> m_commentItems;
    AuditResult m_result;
    bool m_searched = false;
    bool m_missingMode = false;
    int m_accepted = 0;
    std::optional<int> m_focus;
    std::function<void(bool)> m_busy;
};

} // namespace corvane
