/*
 * Holds the state behind the settings dialogs apart from their widgets. A check-box form copies
 * the chosen ProgramSettings fields into a list of (control id, checked) pairs when it is built
 * and edits only that copy. When ok() runs, the subclass's store() writes the copy back, so Cancel
 * leaves the settings untouched. The main window form does the same with one chosen radio id per
 * group, mapped from the settings enums and back.
 */
#include "shell/settings_forms.h"

#include "platform/host.h"
#include "program/program_settings.h"

namespace corvane {

CheckBoxesForm::CheckBoxesForm(Host& host, std::vector<std::pair<int, bool>> boxes)
    : m_host(host), m_boxes(std::move(boxes)) {}

// The search is linear. An unknown id reads false; with duplicate ids the first entry wins here,
// while setChecked updates every copy.
bool CheckBoxesForm::checked(int id) const {
    for (const auto& [box, on] : m_boxes)
        if (box == id)
            return on;
    return false;
}

void CheckBoxesForm::setChecked(int id, bool checked) {
    for (auto& [box, on] : m_boxes)
        if (box == id)
            on = checked;
}

// The settings are written before m_accepted is set, so accepted() only ever reports a completed
// store.
bool CheckBoxesForm::ok() {
    store();
    m_accepted = true;
    return true;
}

void CheckBoxesForm::help() {
    m_host.help(kSettingsHelpTopic);
}

PrintSettingsForm::PrintSettingsForm(Host& host, ProgramSettings& settings)
    : CheckBoxesForm(host, {{kPrintGrayBackgroundId, settings.printGrayBackground},
                            {kPrintHeadingInformationId, settings.printHeadingInformation},
                            {kPrintBlueColumnHeadingsId, settings.printBlueColumnHeadings}}),
      m_settings(settings) {}

void PrintSettingsForm::store() {
    m_settings.printGrayBackground = checked(kPrintGrayBackgroundId);
    m_settings.printHeadingInformation = checked(kPrintHeadingInformationId);
    m_settings.printBlueColumnHeadings = checked(kPrintBlueColumnHeadingsId);
}

namespace {

// An empty optional compares unequal to both values, so it falls through to kShowUnclearedId.
int radioForDisplay(const std::optional<ChronologicalDisplay>& display) {
    if (display == ChronologicalDisplay::ClearedAndUnclearedBalances)
        return kShowBalancesId;
    if (display == ChronologicalDisplay::ClearedBalancesAndComments)
        return kShowClearedId;
    return kShowUnclearedId; // also while unset
}

// Any colour other than Blue, Green or Red, Black included, maps to kHeadingBlackId.
int radioForColour(HeadingColour colour) {
    switch (colour) {
    case HeadingColour::Blue:
        return kHeadingBlueId;
    case HeadingColour::Green:
        return kHeadingGreenId;
    case HeadingColour::Red:
        return kHeadingRedId;
    default:
        return kHeadingBlackId;
    }
}

template <std::size_t N> bool inGroup(const std::array<SettingsControl, N>& group, int id) {
    for (const SettingsControl& c : group)
        if (c.id == id)
            return true;
    return false;
}

} // namespace

MainWindowSettingsForm::MainWindowSettingsForm(Host& host, ProgramSettings& settings)
    : m_host(host), m_settings(settings),
      m_chronological(radioForDisplay(settings.chronologicalDisplay)),
      m_heading(radioForColour(settings.headingColour)) {}

// An id from neither group changes nothing. For example, 243 sets the heading group and 240 sets
// the chronological group.
void MainWindowSettingsForm::clickRadio(int id) {
    if (inGroup(kChronologicalRadios, id))
        m_chronological = id;
    else if (inGroup(kHeadingRadios, id))
        m_heading = id;
}

// Ids are mapped back with the last branch as the catch-all. So 242, or any unmatched id, stores
// UnclearedBalancesAndComments, and an unmatched heading id stores Black.
bool MainWindowSettingsForm::ok() {
    if (m_chronological == kShowBalancesId)
        m_settings.chronologicalDisplay = ChronologicalDisplay::ClearedAndUnclearedBalances;
    else if (m_chronological == kShowClearedId)
        m_settings.chronologicalDisplay = ChronologicalDisplay::ClearedBalancesAndComments;
    else
        m_settings.chronologicalDisplay = ChronologicalDisplay::UnclearedBalancesAndComments;

    if (m_heading == kHeadingBlueId)
        m_settings.headingColour = HeadingColour::Blue;
    else if (m_heading == kHeadingGreenId)
        m_settings.headingColour = HeadingColour::Green;
    else if (m_heading == kHeadingRedId)
        m_settings.headingColour = HeadingColour::Red;
    else
        m_settings.headingColour = HeadingColour::Black;
    m_accepted = true;
    return true;
}

void MainWindowSettingsForm::help() {
    m_host.help(kSettingsHelpTopic);
}

namespace {

// One pair is built for each table row, in table order, read from defaultCleared by transaction
// type. For example, 230 is paired with defaultCleared[Check].
std::vector<std::pair<int, bool>> TransactionBoxes(const ProgramSettings& settings) {
    std::vector<std::pair<int, bool>> boxes;
    for (const auto& box : kTransactionBoxes)
        boxes.emplace_back(box.id, settings.defaultCleared[box.type]);
    return boxes;
}

} // namespace

TransactionSettingsForm::TransactionSettingsForm(Host& host, ProgramSettings& settings)
    : CheckBoxesForm(host, TransactionBoxes(settings)), m_settings(settings) {}

// Each box is written back to its own transaction type through defaultCleared.set.
void TransactionSettingsForm::store() {
    for (const auto& box : kTransactionBoxes)
        m_settings.defaultCleared.set(box.type, checked(box.id));
}

} // namespace corvane
