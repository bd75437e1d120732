/*
 * Serves as the command line's Host: each message becomes one standard-error line naming the tool
 * and the subject, questions are answered at once without waiting, and today comes from the local
 * clock.
 */
#include "cli/cli_host.h"

#include "export/export_text.h"
#include "model/atomic_file.h"

#include <ctime>
#include <unistd.h>

namespace corvane {

std::string ErrorLine(const std::string& subject, const std::string& ansiText) {
    std::string line = "corvane-cli: ";
    if (!subject.empty())
        line += CleanUtf8(subject) + ": ";
    // Paragraphs of a message box become one line: every run of blanks one space.
    std::string text = Utf8Of(ansiText);
    // A run of spaces becomes one space before the next character; a trailing run is dropped and a
    // leading run leaves one space, so 'a   b ' gives 'a b'.
    bool blank = false;
    for (char c : text) {
        if (c == ' ') {
            blank = true;
            continue;
        }
        if (blank)
            line += ' ';
        blank = false;
        line += c;
    }
    line += '\n';
    return line;
}

void PrintError(const std::string& subject, const std::string& ansiText) {
    WriteAll(STDERR_FILENO, ErrorLine(subject, ansiText));
}

MessageAnswer CliHost::messageBox(const std::string& text, const std::string& caption,
                                  MessageButtons buttons, MessageIcon icon) {
    // Counted even while quiet, so messagesShown tells whether anything was said.
    ++m_shown;
    if (!m_quiet) {
        const bool warning = icon == MessageIcon::Warning || caption == "Damaged Account";
        PrintError(m_subject, (warning ? "warning: " : "") + text);
    }
    // The answer that lets the action go ahead: Ok where it is offered, otherwise Yes.
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        return MessageAnswer::Ok;
    default:
        return MessageAnswer::Yes;
    }
}

int CliHost::askChoice(const std::string& text, const std::string& caption,
                       const std::vector<std::string>& buttons, int defaultButton, int escapeButton,
                       MessageIcon icon) {
    // Nobody is there to answer: the safe way out.
    messageBox(text, caption, MessageButtons::Ok, icon);
    // defaultButton is ignored; the escape button is the answer.
    return escapeButton;
}

Date CliHost::today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace corvane
