#include "shell/settings_forms.h"

#include "platform/host.h"
#include "shell/program_settings.h"

namespace corvane {

PrintSettingsForm::PrintSettingsForm(Host& host, ProgramSettings& settings)
    : m_host(host), m_settings(settings), m_grayBackground(settings.printGrayBackground),
      m_headingInformation(settings.printHeadingInformation),
      m_blueColumnHeadings(settings.printBlueColumnHeadings) {}

bool* PrintSettingsForm::box(int id) {
    switch (id) {
    case kPrintGrayBackgroundId:
        return &m_grayBackground;
    case kPrintHeadingInformationId:
        return &m_headingInformation;
    case kPrintBlueColumnHeadingsId:
        return &m_blueColumnHeadings;
    default:
        return nullptr;
    }
}

bool PrintSettingsForm::checked(int id) const {
    switch (id) {
    case kPrintGrayBackgroundId:
        return m_grayBackground;
    case kPrintHeadingInformationId:
        return m_headingInformation;
    case kPrintBlueColumnHeadingsId:
        return m_blueColumnHeadings;
    default:
        return false;
    }
}

void PrintSettingsForm::setChecked(int id, bool checked) {
    if (bool* b = box(id))
        *b = checked;
}

bool PrintSettingsForm::ok() {
    m_settings.printGrayBackground = m_grayBackground;
    m_settings.printHeadingInformation = m_headingInformation;
    m_settings.printBlueColumnHeadings = m_blueColumnHeadings;
    m_accepted = true;
    return true;
}

void PrintSettingsForm::help() {
    m_host.help(kSettingsHelpTopic);
}

namespace {

int radioForDisplay(const std::optional<ChronologicalDisplay>& display) {
    if (display == ChronologicalDisplay::ClearedAndUnclearedBalances)
        return kShowBalancesId;
    if (display == ChronologicalDisplay::ClearedBalancesAndComments)
        return kShowClearedId;
    return kShowUnclearedId; // also while unset
}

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

void MainWindowSettingsForm::clickRadio(int id) {
    if (inGroup(kChronologicalRadios, id))
        m_chronological = id;
    else if (inGroup(kHeadingRadios, id))
        m_heading = id;
}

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

TransactionSettingsForm::TransactionSettingsForm(Host& host, ProgramSettings& settings)
    : m_host(host), m_settings(settings) {
    for (std::size_t i = 0; i < kTransactionBoxes.size(); ++i)
        m_checked[i] = settings.defaultCleared[kTransactionBoxes[i].type];
}

int TransactionSettingsForm::indexOf(int id) {
    for (std::size_t i = 0; i < kTransactionBoxes.size(); ++i)
        if (kTransactionBoxes[i].id == id)
            return static_cast<int>(i);
    return -1;
}

bool TransactionSettingsForm::checked(int id) const {
    int i = indexOf(id);
    return i >= 0 && m_checked[static_cast<std::size_t>(i)];
}

void TransactionSettingsForm::setChecked(int id, bool checked) {
    int i = indexOf(id);
    if (i >= 0)
        m_checked[static_cast<std::size_t>(i)] = checked;
}

bool TransactionSettingsForm::ok() {
    for (std::size_t i = 0; i < kTransactionBoxes.size(); ++i)
        m_settings.defaultCleared.set(kTransactionBoxes[i].type, m_checked[i]);
    m_accepted = true;
    return true;
}

void TransactionSettingsForm::help() {
    m_host.help(kSettingsHelpTopic);
}

} // namespace corvane
