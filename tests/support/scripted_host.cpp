/*
 * Answers a program's host requests from queues the test fills beforehand. Each dialog pops the
 * front of its own queue and falls back to a fixed answer when the queue is empty. Message boxes,
 * choices and file requests are recorded in order for later checks. onMessage runs after a box is
 * recorded but before its answer is taken, so a callback sees the box without its reply. The
 * clipboard is a map from format to data that each accepted write replaces as a whole.
 */
#include "support/scripted_host.h"

namespace corvane::test {

MessageAnswer ScriptedHost::messageBox(const std::string& text, const std::string& caption,
                                       MessageButtons buttons, MessageIcon icon) {
    messages.push_back({text, caption, buttons, icon});
    if (onMessage)
        onMessage(messages.back());
    if (!answers.empty()) {
        MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // With no scripted answer left, Ok and OkCancel boxes get Ok and any other buttons get Yes.
    return buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel
               ? MessageAnswer::Ok
               : MessageAnswer::Yes;
}

int ScriptedHost::askChoice(const std::string& text, const std::string& caption,
                            const std::vector<std::string>& buttons, int defaultButton, int,
                            MessageIcon icon) {
    // A choice has no MessageButtons value, so it is recorded as Ok. That way captions() lists it
    // among the boxes in the order shown.
    messages.push_back({text, caption, MessageButtons::Ok, icon});
    lastChoices = buttons;
    if (onMessage)
        onMessage(messages.back());
    if (!choiceAnswers.empty()) {
        int answer = choiceAnswers.front();
        choiceAnswers.pop_front();
        return answer;
    }
    return defaultButton;
}

bool ScriptedHost::setClipboard(const std::vector<ClipItem>& items) {
    // A refused write leaves both the contents and clipboardWrites unchanged.
    if (clipboardRefuses)
        return false;
    // Clearing first drops any format missing from items. If items repeats a format, the later
    // data wins.
    clipboard.clear();
    for (const ClipItem& item : items)
        clipboard[item.format] = item.data;
    ++clipboardWrites;
    return true;
}

std::optional<std::string> ScriptedHost::clipboardData(const std::string& format) {
    auto it = clipboard.find(format);
    if (it == clipboard.end())
        return std::nullopt;
    return it->second;
}

std::optional<FileChoice> ScriptedHost::openFileDialog(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    // An empty queue means the dialog was cancelled. A queued nullopt means the same and is
    // consumed. The request is recorded either way.
    if (openChoices.empty())
        return std::nullopt;
    auto choice = openChoices.front();
    openChoices.pop_front();
    return choice;
}

std::optional<FileChoice> ScriptedHost::saveFileDialog(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    if (saveChoices.empty())
        return std::nullopt;
    auto choice = saveChoices.front();
    saveChoices.pop_front();
    return choice;
}

std::vector<std::string> ScriptedHost::captions() const {
    std::vector<std::string> result;
    for (const ShownMessage& m : messages)
        result.push_back(m.caption);
    return result;
}

} // namespace corvane::test
