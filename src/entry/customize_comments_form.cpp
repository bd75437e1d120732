/*
 * Carries out the Customize Comments buttons on a CommentList, reading the newComment and
 * selectedLine fields the dialog sets before each call. Each change goes straight into the list
 * and then clears selectedLine; missing input shows a message box through Host instead.
 */
#include "entry/customize_comments_form.h"

#include "platform/host.h"
#include "program/comment_list.h"

namespace corvane {

CustomizeCommentsForm::CustomizeCommentsForm(Host& host, CommentList& comments)
    : m_host(host), m_comments(comments) {}

std::vector<std::string> CustomizeCommentsForm::lines() const {
    return m_comments.texts();
}

bool CustomizeCommentsForm::hasSelection() const {
    // Checked against the list's current length, so a row past the end counts as no selection.
    return selectedLine >= 0 && selectedLine < m_comments.count();
}

void CustomizeCommentsForm::add() {
    // For example, a 40-character entry keeps its first 29 characters.
    std::string text = newComment.substr(0, kCustomizeAddLimit);
    // A NUL would end the stored text anyway.
    text = text.substr(0, text.find('\0'));
    // Text that begins with a NUL is cut to nothing and refused here, just like an empty edit.
    if (text.empty()) {
        m_host.messageBox("Please enter a comment to add", "Insufficient Information");
        return;
    }
    // Cleared only on success, so a refused entry stays in the edit.
    newComment.clear();
    m_comments.InsertFirst(text);
    changed();
}

void CustomizeCommentsForm::deleteComment() {
    if (!hasSelection()) {
        m_host.messageBox("Please choose an item to remove from the list", "Need to Choose");
        return;
    }
    // The row counted from 0 is passed plus one, so row 0 goes as 1.
    m_comments.Remove(selectedLine + 1);
    changed();
}

void CustomizeCommentsForm::top() {
    if (!hasSelection()) {
        m_host.messageBox("Please choose an item to make the first comment in the list",
                          "Need to Choose");
        return;
    }
    m_comments.MoveToTop(selectedLine + 1);
    changed();
}

void CustomizeCommentsForm::alphabetize() {
    m_comments.Alphabetize();
    changed();
}

void CustomizeCommentsForm::help() {
    m_host.help(kCustomizeHelpTopic);
}

} // namespace corvane
