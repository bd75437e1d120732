#include "account/purge_form.h"

#include "model/money.h"
#include "platform/host.h"

#include <algorithm>

namespace corvane {

namespace {

bool IsWholeNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

PurgeForm::PurgeForm(Host& host, int entryCount) : m_host(host), m_count(entryCount) {}

std::string PurgeForm::information() const {
    return "There are " + std::to_string(m_count) + " entries in this account.";
}

// A point or a comma would otherwise be read as the end of the number ("1,000" as 1), and a
// sign or a letter as a smaller one, so only digits count as a number of entries.
bool PurgeForm::checkWholeNumber() {
    if (IsWholeNumber(number))
        return true;
    m_host.messageBox("Please enter the amount as a whole number", "Enter a Whole Number");
    m_focus = kNumberId;
    return false;
}

bool PurgeForm::ok() {
    if (number.empty()) {
        m_host.messageBox("Please enter a number to purge", "Enter a Number");
        m_focus = kNumberId;
        return false;
    }
    if (!checkWholeNumber())
        return false;
    const std::int64_t n = ParseLong(number);
    if (n > m_count) {
        m_host.messageBox("There are not that many entries available to purge.",
                          "Enter a Smaller Number");
        m_focus = kNumberId;
        return false;
    }
    m_result = static_cast<int>(n);
    return true;
}

bool PurgeForm::cancel() {
    m_result = 0;
    return true;
}

void PurgeForm::help() {
    m_host.help(kHelpTopic);
}

bool PurgeForm::leaveNumber() {
    // OK answers an empty field with its own message.
    if (number.empty())
        return true;
    return checkWholeNumber();
}

} // namespace corvane
