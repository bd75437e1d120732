/*
 * Keeps the user's comment texts in a 1-based list, cleaning each text on the way in and sorting
 * in place by byte value.
 */
#include "program/comment_list.h"

#include <algorithm>
#include <utility>

namespace corvane {

namespace {

CommentText clean(std::string_view text) {
    // Cut first; the blanks below keep the length, so the result always fits CommentText.
    std::string cut(text.substr(0, CommentText::capacity));
    for (char& c : cut)
        if (c == '\n' || c == '\r' || c == '\x1a')
            c = ' ';
    return CommentText(cut);
}

} // namespace

std::vector<std::string> CommentList::texts() const {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count()));
    for (std::int32_t p = 1; p <= count(); ++p)
        out.push_back(m_list.Get(p).str());
    return out;
}

void CommentList::InsertFirst(std::string_view text) {
    // Inserting after position 0 puts the text before every other; Append inserts after count().
    m_list.Insert(0, clean(text));
}

void CommentList::Append(std::string_view text) {
    m_list.Insert(m_list.count(), clean(text));
}

void CommentList::Remove(std::int32_t position) {
    if (valid(position))
        m_list.Remove(position);
}

void CommentList::MoveToTop(std::int32_t position) {
    if (!valid(position))
        return;
    // The text is taken by value before Remove frees its place.
    CommentText text = m_list.Get(position);
    m_list.Remove(position);
    m_list.Insert(0, text);
}

int CompareCommentTexts(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned, so bytes from 0x80 up sort after plain ASCII.
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    // When one text begins the other, the shorter comes first: "Gas" before "Gasoline".
    return a.size() < b.size() ? -1 : 1;
}

void CommentList::Alphabetize() {
    // The exchange ordering works on a copy, so that the double loop never walks the list.
    std::vector<CommentText> v;
    v.reserve(static_cast<std::size_t>(count()));
    for (std::int32_t p = 1; p <= count(); ++p)
        v.push_back(m_list.Get(p));
    const std::size_t n = v.size();
    // After each pass of i the first i + 1 entries are in ascending order, so the vector is sorted
    // when i reaches the end.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (CompareCommentTexts(v[i].view(), v[j].view()) < 0)
                std::swap(v[i], v[j]);
    for (std::size_t i = 0; i < n; ++i)
        m_list.Replace(static_cast<std::int32_t>(i + 1), v[i]);
}

} // namespace corvane
