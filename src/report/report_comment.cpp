#include "report/report_comment.h"

#include "platform/ansi_text.h"

namespace corvane {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || static_cast<unsigned char>(c) == 0xA0;
}

// Blanks at either end dropped, each run of blanks inside as one space.
std::string TidyBlanks(std::string_view part) {
    std::string tidy;
    bool blank = false;
    for (char c : part) {
        if (IsBlank(c)) {
            blank = !tidy.empty();
            continue;
        }
        if (blank)
            tidy += ' ';
        blank = false;
        tidy += c;
    }
    return tidy;
}

} // namespace

CommentPath SplitComment(std::string_view comment) {
    CommentPath path;
    std::size_t start = 0;
    while (start <= comment.size()) {
        std::size_t colon = comment.find(':', start);
        if (colon == std::string_view::npos)
            colon = comment.size();
        std::string label = TidyBlanks(comment.substr(start, colon - start));
        // "Home::Rent" and "Home:" are what a slip of the finger makes of "Home:Rent", "Home".
        if (!label.empty()) {
            path.keys.push_back(UpperAnsi(label));
            path.labels.push_back(std::move(label));
        }
        start = colon + 1;
    }
    if (path.keys.size() == 1 && path.keys[0] == "NONE")
        return CommentPath{};
    return path;
}

} // namespace corvane
