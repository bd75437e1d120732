/*
 * Exercises the comment customizer's form with no widgets at all. A test sets newComment or
 * selectedLine as the dialog would, calls an action, and reads both form.lines() and the
 * CommentList. Refusals are compared as the exact message ScriptedHost recorded, and each refusal
 * must leave the list as it was.
 */
#include "entry/customize_comments_form.h"

#include "program/comment_list.h"
#include "support/scripted_host.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ScriptedHost;
using corvane::test::ShownMessage;

namespace {

using Texts = std::vector<std::string>;

struct Fixture {
    ScriptedHost host;
    CommentList comments;
    // Built after host and comments, which it holds by reference.
    CustomizeCommentsForm form{host, comments};

    // Fills in the text the edit would hold, then presses Add.
    void add(const std::string& text) {
        form.newComment = text;
        form.add();
    }
};

// Every refusal here is a plain box with one OK button and no icon.
ShownMessage Message(const char* text, const char* caption) {
    return {text, caption, MessageButtons::Ok, MessageIcon::None};
}

} // namespace

TEST(CustomizeCommentsForm, AddPutsTheTextFirstAndClearsTheEdit) {
    Fixture f;
    f.add("Rent");
    EXPECT_TRUE(f.form.newComment.empty());
    f.add("Food");
    EXPECT_EQ(f.form.lines(), (Texts{"Food", "Rent"}));
    // Food and Rent are already in order; after "apple" is added first, sorting puts it last,
    // because capitals sort before lower case.
    f.form.alphabetize();
    EXPECT_EQ(f.form.lines(), (Texts{"Food", "Rent"}));
    f.add("apple");
    f.form.alphabetize();
    EXPECT_EQ(f.form.lines(), (Texts{"Food", "Rent", "apple"}));
    // A duplicate is added without any message, giving two "Food" lines.
    f.add("Food");
    EXPECT_EQ(f.comments.texts(), (Texts{"Food", "Food", "Rent", "apple"}));
    EXPECT_TRUE(f.host.messages.empty());
}

TEST(CustomizeCommentsForm, AddCutsTo29Characters) {
    Fixture f;
    const std::string text35 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789";
    // The 35-character text keeps only its first 29 characters, "ABCDEFGHIJKLMNOPQRSTUVWXYZ123"; a
    // text of exactly 29 is kept whole.
    f.add(text35);
    EXPECT_EQ(f.comments.texts(), Texts{text35.substr(0, 29)});
    f.add(std::string(29, 'x'));
    EXPECT_EQ(f.comments.Get(1).view(), std::string(29, 'x'));
}

TEST(CustomizeCommentsForm, EmptyInputAndMissingSelectionAreRefused) {
    struct Row {
        const char* name;
        void (*action)(Fixture&);
        ShownMessage message;
    };
    // A text that starts with NUL counts as empty, and selectedLine 3 past the two lines is
    // refused as if nothing were chosen.
    const Row rows[] = {
        {"add nothing", [](Fixture& f) { f.add(""); },
         Message("Please enter a comment to add", "Insufficient Information")},
        {"add a NUL", [](Fixture& f) { f.add(std::string(1, '\0') + "x"); },
         Message("Please enter a comment to add", "Insufficient Information")},
        {"delete without selection", [](Fixture& f) { f.form.deleteComment(); },
         Message("Please choose an item to remove from the list", "Need to Choose")},
        {"top without selection", [](Fixture& f) { f.form.top(); },
         Message("Please choose an item to make the first comment in the list", "Need to Choose")},
        {"delete past the end",
         [](Fixture& f) {
             f.form.selectedLine = 3;
             f.form.deleteComment();
         },
         Message("Please choose an item to remove from the list", "Need to Choose")},
    };
    // Each row starts from Food and Rent and must show exactly its one message and change nothing.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        f.comments.Append("Food");
        f.comments.Append("Rent");
        row.action(f);
        EXPECT_EQ(f.host.messages, std::vector<ShownMessage>{row.message});
        EXPECT_EQ(f.comments.texts(), (Texts{"Food", "Rent"}));
    }
}

TEST(CustomizeCommentsForm, DeleteAndTopActOnTheSelectedLine) {
    Fixture f;
    for (const char* t : {"A", "B", "C", "D"})
        f.comments.Append(t);
    f.form.selectedLine = 2;
    f.form.deleteComment();
    EXPECT_EQ(f.form.lines(), (Texts{"A", "B", "D"}));
    EXPECT_EQ(f.form.selectedLine, -1) << "the list box is filled again";

    f.form.selectedLine = 2;
    f.form.top();
    EXPECT_EQ(f.form.lines(), (Texts{"D", "A", "B"}));
    EXPECT_EQ(f.form.selectedLine, -1);

    f.form.selectedLine = 0;
    f.form.top();
    EXPECT_EQ(f.form.lines(), (Texts{"D", "A", "B"}));
    EXPECT_TRUE(f.host.messages.empty());
}

TEST(CustomizeCommentsForm, AFailedActionKeepsTheSelection) {
    Fixture f;
    f.comments.Append("A");
    f.form.selectedLine = 0;
    // A refused add leaves the selection at 0, where a delete or Top that succeeds resets it to
    // -1.
    f.add("");
    EXPECT_EQ(f.form.selectedLine, 0);
}

TEST(CustomizeCommentsForm, HelpAsksForTopic500AndOkCloses) {
    Fixture f;
    f.form.help();
    EXPECT_EQ(f.host.helpTopics, std::vector<int>{500});
    // ok() returning true lets the dialog close.
    EXPECT_TRUE(f.form.ok());
}
