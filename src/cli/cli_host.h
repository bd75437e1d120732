#pragma once

#include "platform/host.h"

#include <string>

namespace corvane {

// The command line's Host: every message goes to standard error in one line, naming the file
// it is about; nothing is asked (a question gets its default answer) and there is no
// clipboard, dialog or printer.
class CliHost : public Host {
public:
    // The file the messages are about, as the user named it (shown as UTF-8).
    void setSubject(const std::string& file) { m_subject = file; }
    const std::string& subject() const { return m_subject; }
    // Messages are kept instead of printed while quiet (to be told in the tool's own words).
    void setQuiet(bool quiet) { m_quiet = quiet; }
    int messagesShown() const { return m_shown; }

    MessageAnswer messageBox(const std::string& text, const std::string& caption,
                             MessageButtons buttons = MessageButtons::Ok,
                             MessageIcon icon = MessageIcon::None) override;
    int askChoice(const std::string& text, const std::string& caption,
                  const std::vector<std::string>& buttons, int defaultButton, int escapeButton,
                  MessageIcon icon) override;
    void help(int) override {}
    void helpContents() override {}
    void helpQuit() override {}
    Date today() override;
    bool setClipboard(const std::vector<ClipItem>&) override { return false; }
    bool clipboardHas(const std::string&) override { return false; }
    std::optional<std::string> clipboardData(const std::string&) override { return {}; }
    std::optional<FileChoice> openFileDialog(const FileDialogRequest&) override { return {}; }
    std::optional<FileChoice> saveFileDialog(const FileDialogRequest&) override { return {}; }
    std::unique_ptr<PrintJob> printDialog() override { return nullptr; }

private:
    std::string m_subject;
    bool m_quiet = false;
    int m_shown = 0;
};

// One line for standard error: "corvane-cli: SUBJECT: TEXT", line breaks of the text folded
// into spaces; the subject left out when empty. 8-bit texts become UTF-8.
std::string ErrorLine(const std::string& subject, const std::string& ansiText);
// Writes it to standard error.
void PrintError(const std::string& subject, const std::string& ansiText);

} // namespace corvane
