#pragma once

#include "model/entry.h"

#include <array>
#include <utility>
#include <vector>

namespace corvane {

class Host;
struct ProgramSettings;

// Shared by the three settings dialogs.
inline constexpr int kSettingsOkId = 1;
inline constexpr int kSettingsCancelId = 2;
inline constexpr int kSettingsHelpTopic = 250;
inline constexpr const char* kSettingsOkLabel = "&OK";
inline constexpr const char* kSettingsCancelLabel = "&Cancel";
inline constexpr const char* kSettingsHelpLabel = "&Help";

// A check box or radio button of a template: its id and label.
struct SettingsControl {
    int id;
    const char* label;
};

// What the two check-box dialogs share: the boxes by control id, OK that stores them, Cancel
// that leaves the settings alone, and Help.
class CheckBoxesForm {
public:
    // Unknown ids read false and are ignored.
    bool checked(int id) const;
    void setChecked(int id, bool checked);

    // Each returns true when the dialog closes. ok() stores the boxes in the settings.
    bool ok();
    bool cancel() { return true; }
    void help();

    bool accepted() const { return m_accepted; }

protected:
    CheckBoxesForm(Host& host, std::vector<std::pair<int, bool>> boxes);
    ~CheckBoxesForm() = default;
    virtual void store() = 0;

private:
    Host& m_host;
    std::vector<std::pair<int, bool>> m_boxes; // control id, checked
    bool m_accepted = false;
};

// "PrintSettingsDialog"
inline constexpr const char* kPrintSettingsTitle = "Print Settings";
inline constexpr int kPrintGrayBackgroundId = 105;
inline constexpr int kPrintHeadingInformationId = 106;
inline constexpr int kPrintBlueColumnHeadingsId = 107;
inline constexpr int kPrintSettingsHelpId = 108;
inline constexpr std::array<SettingsControl, 3> kPrintSettingsBoxes = {{
    {kPrintGrayBackgroundId, "Print &Gray Background"},
    {kPrintHeadingInformationId, "Print Heading &Information"},
    {kPrintBlueColumnHeadingsId, "Print &Blue Column Headings"},
}};

// Check boxes 105 to 107.
class PrintSettingsForm : public CheckBoxesForm {
public:
    PrintSettingsForm(Host& host, ProgramSettings& settings);

private:
    void store() override;
    ProgramSettings& m_settings;
};

// "MainWindowSettingsDialog"
inline constexpr const char* kMainWindowSettingsTitle = "Main Window Settings";
inline constexpr const char* kChronologicalGroupLabel = "When Sorted Chronologically";
inline constexpr const char* kHeadingGroupLabel = "Column Headings";
inline constexpr int kShowBalancesId = 240;
inline constexpr int kShowClearedId = 241;
inline constexpr int kShowUnclearedId = 242;
inline constexpr int kHeadingBlueId = 243;
inline constexpr int kHeadingRedId = 244;
inline constexpr int kHeadingGreenId = 245;
inline constexpr int kHeadingBlackId = 246;
inline constexpr int kMainWindowSettingsHelpId = 247;
inline constexpr std::array<SettingsControl, 3> kChronologicalRadios = {{
    {kShowBalancesId, "Show Cleared and Uncleared &Balances"},
    {kShowClearedId, "Show C&leared Balances and Comments"},
    {kShowUnclearedId, "Show &Uncleared Balances and Comments"},
}};
inline constexpr std::array<SettingsControl, 4> kHeadingRadios = {{
    {kHeadingBlueId, "Blu&e"},
    {kHeadingRedId, "&Red"},
    {kHeadingGreenId, "&Green"},
    {kHeadingBlackId, "Blac&k"},
}};

class MainWindowSettingsForm {
public:
    MainWindowSettingsForm(Host& host, ProgramSettings& settings);

    // The checked radio button of each group.
    int chronologicalRadio() const { return m_chronological; }
    int headingRadio() const { return m_heading; }
    bool checked(int id) const { return id == m_chronological || id == m_heading; }
    // Checks the button and unchecks the others of its group; other ids are ignored.
    void clickRadio(int id);

    // Each returns true when the dialog closes. After ok() the caller redisplays the register.
    bool ok();
    bool cancel() { return true; }
    void help();

    bool accepted() const { return m_accepted; }

private:
    Host& m_host;
    ProgramSettings& m_settings;
    int m_chronological;
    int m_heading;
    bool m_accepted = false;
};

// "TransactionSettingsDialog"
inline constexpr const char* kTransactionSettingsTitle = "Default Settings for Transactions";
inline constexpr const char* kTransactionSettingsText =
    "Check a checkbox if you want the transaction to default to cleared.";
inline constexpr int kTransactionSettingsHelpId = 9;

struct TransactionBox {
    int id;
    TransactionType type;
    const char* label;
};

inline constexpr std::array<TransactionBox, 7> kTransactionBoxes = {{
    {230, Check, "Chec&k"},
    {231, ATMWithdrawal, "ATM &Withdrawal"},
    {232, DebitCard, "De&bit Card"},
    {233, OtherDebit, "Othe&r Debit"},
    {234, Deposit, "&Deposit"},
    {235, Interest, "&Interest"},
    {236, OtherIncrease, "O&ther Increase"},
}};

// Check boxes 230 to 236.
class TransactionSettingsForm : public CheckBoxesForm {
public:
    TransactionSettingsForm(Host& host, ProgramSettings& settings);

private:
    void store() override;
    ProgramSettings& m_settings;
};

} // namespace corvane
