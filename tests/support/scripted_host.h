#pragma once

#include "platform/host.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace corvane::test {

struct ShownMessage {
    std::string text;
    std::string caption;
    MessageButtons buttons;
    MessageIcon icon;
    bool operator==(const ShownMessage&) const = default;
};

// A Host for tests: records every message box and answers from a script, keeps a clipboard of
// its own and a fixed today.
class ScriptedHost : public Host {
public:
    // Answers for the next message boxes, in order. With none left a box gets its first
    // button (OK or Yes).
    std::deque<MessageAnswer> answers;
    std::vector<ShownMessage> messages;
    // Called when a message box shows, before it is answered (for example to check state).
    std::function<void(const ShownMessage&)> onMessage;
    // Button indexes for the next askChoice questions; with none left the default button.
    // Such a question is recorded in messages (with the Ok buttons) and its buttons here.
    std::deque<int> choiceAnswers;
    std::vector<std::string> lastChoices;

    std::vector<int> helpTopics; // -1 for the contents
    int helpQuits = 0;
    Date date{2026, 12, 12};

    std::map<std::string, std::string> clipboard;
    bool clipboardRefuses = false;
    int clipboardWrites = 0;

    std::deque<std::optional<FileChoice>> openChoices;
    std::deque<std::optional<FileChoice>> saveChoices;
    std::vector<FileDialogRequest> fileRequests;
    std::function<std::unique_ptr<PrintJob>()> printFactory;

    MessageAnswer messageBox(const std::string& text, const std::string& caption,
                             MessageButtons buttons, MessageIcon icon) override;
    int askChoice(const std::string& text, const std::string& caption,
                  const std::vector<std::string>& buttons, int defaultButton, int escapeButton,
                  MessageIcon icon) override;
    void help(int topic) override { helpTopics.push_back(topic); }
    void helpContents() override { helpTopics.push_back(-1); }
    void helpQuit() override { ++helpQuits; }
    Date today() override { return date; }
    bool setClipboard(const std::vector<ClipItem>& items) override;
    bool clipboardHas(const std::string& format) override { return clipboard.count(format) > 0; }
    std::optional<std::string> clipboardData(const std::string& format) override;
    std::optional<FileChoice> openFileDialog(const FileDialogRequest& request) override;
    std::optional<FileChoice> saveFileDialog(const FileDialogRequest& request) override;
    std::unique_ptr<PrintJob> printDialog() override {
        return printFactory ? printFactory() : nullptr;
    }

    // The captions of the messages shown so far, in order.
    std::vector<std::string> captions() const;
};

} // namespace corvane::test
