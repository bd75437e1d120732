#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A comment as the reports group it. Users type the same category in many ways ("Rent",
// "rent ", "RENT"), and grow a small tree by typing "Home:Utilities": each part between colons
// is one level, its blanks trimmed and runs of blanks taken as one, its case ignored.
struct CommentPath {
    std::vector<std::string> keys;   // the parts in upper case: what groups
    std::vector<std::string> labels; // the parts as typed, blanks tidied: what is shown
    bool none() const { return keys.empty(); }
};

// The parts of a comment; none for an empty comment, for "none" in any case (what the entry
// dialog stores when no comment was given) and for one of colons and blanks only.
CommentPath SplitComment(std::string_view comment);

// What a report shows for the entries without a comment.
inline constexpr const char* kNoCommentLabel = "(no comment)";

} // namespace corvane
