#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace corvane {

class CommentList;
class Host;

// "CustomizeDialog" controls.
inline constexpr int kCustomizeAddId = 1;
inline constexpr int kCustomizeOkId = 2;
inline constexpr int kCustomizeDeleteId = 220;
inline constexpr int kCustomizeListId = 221;
inline constexpr int kCustomizeNewCommentId = 222;
inline constexpr int kCustomizeTopId = 223;
inline constexpr int kCustomizeAlphabetizeId = 224;
inline constexpr int kCustomizeHelpId = 225;

inline constexpr int kCustomizeHelpTopic = 500;
// The edit's text is taken with room for this many characters; the rest is cut.
inline constexpr std::size_t kCustomizeAddLimit = 29;

// Adds, deletes, moves to the top and alphabetizes the comments. Every change goes straight
// into the list; there is nothing to undo when the dialog closes.
class CustomizeCommentsForm {
public:
    CustomizeCommentsForm(Host& host, CommentList& comments);

    std::string newComment; // edit 222
    int selectedLine = -1;  // list box 221, counted from 0; -1 when nothing is selected

    // The list box lines, the comments in order.
    std::vector<std::string> lines() const;

    void add();
    void deleteComment();
    void top();
    void alphabetize();
    void help();
    // Returns true: the dialog closes (Escape does the same).
    bool ok() { return true; }

private:
    // The list box is filled again after every change, which drops its selection.
    void changed() { selectedLine = -1; }
    bool hasSelection() const;

    Host& m_host;
    CommentList& m_comments;
};

} // namespace corvane
