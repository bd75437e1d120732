#pragma once

#include "model/dll.h"
#include "model/fixed_text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// One comment: at most 30 characters.
using CommentText = FixedText<31>;

// The user's comments, in the order in which they are shown and saved. Positions are 1-based;
// duplicates and empty texts are allowed.
class CommentList {
public:
    std::int32_t count() const { return m_list.count(); }
    bool empty() const { return m_list.count() == 0; }
    // The text at a position, 1 to count().
    CommentText Get(std::int32_t position) const { return m_list.Get(position); }
    std::vector<std::string> texts() const;

    // A text longer than 30 characters is cut. Line breaks and the end-of-file mark would split
    // or end the saved list, so they are stored as blanks.
    void InsertFirst(std::string_view text);
    void Append(std::string_view text);

    // Positions outside 1..count() are ignored.
    void Remove(std::int32_t position);
    void MoveToTop(std::int32_t position);

    // Ascending byte order (capitals before small letters).
    void Alphabetize();

    void clear() { m_list.clear(); }

private:
    bool valid(std::int32_t position) const { return position >= 1 && position <= count(); }

    // The cursor inside the list is only a cache, so reading through a const list is fine.
    mutable DLL<CommentText> m_list;
};

// Byte-wise comparison of two texts as unsigned character codes, like strcmp.
int CompareCommentTexts(std::string_view a, std::string_view b);

} // namespace corvane
