/*
 * Checks SplitComment, which turns an entry's comment into a path of groups. It splits on colons,
 * trims each part and collapses inner runs of blanks and tabs to one space. Keys are the
 * uppercased parts, and labels keep the text as typed. Empty parts are dropped, and a whole
 * comment of none, in any case, gives an empty path.
 */
#include "report/report_comment.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

struct SplitCase {
    const char* comment;
    std::vector<std::string> keys;
    std::vector<std::string> labels;
};

// Byte 0xE9 uppercases to 0xC9, so keys fold case beyond ASCII; none as one of several parts is
// kept as an ordinary group.
TEST(SplitComment, GroupsAsUsersMeanIt) {
    const SplitCase cases[] = {
        {"Rent", {"RENT"}, {"Rent"}},
        {"  rent  ", {"RENT"}, {"rent"}},
        {"Car  \t repair", {"CAR REPAIR"}, {"Car repair"}},
        {"Home:Utilities", {"HOME", "UTILITIES"}, {"Home", "Utilities"}},
        {" home : utilities ", {"HOME", "UTILITIES"}, {"home", "utilities"}},
        {"Home::Rent", {"HOME", "RENT"}, {"Home", "Rent"}},
        {"Home:", {"HOME"}, {"Home"}},
        {"A:B:C", {"A", "B", "C"}, {"A", "B", "C"}},
        {"caf\xe9", {"CAF\xc9"}, {"caf\xe9"}},
        {"none", {}, {}},
        {"NONE", {}, {}},
        {" None ", {}, {}},
        {"", {}, {}},
        {" : ", {}, {}},
        {"none:thing", {"NONE", "THING"}, {"none", "thing"}},
    };
    for (const SplitCase& c : cases) {
        const CommentPath path = SplitComment(c.comment);
        EXPECT_EQ(path.keys, c.keys) << c.comment;
        EXPECT_EQ(path.labels, c.labels) << c.comment;
        // none() must agree with having no keys.
        EXPECT_EQ(path.none(), c.keys.empty()) << c.comment;
    }
}

} // namespace
} // namespace corvane
