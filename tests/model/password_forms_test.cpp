#include "model/password_forms.h"
#include "support/scripted_host.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ScriptedHost;

TEST(PasswordPrompt, AsksUntilTheExactPasswordIsTyped) {
    struct Try {
        const char* typed;
        bool closes;
        const char* caption; // message shown, or nullptr
    };
    const Try tries[] = {
        {"", false, "Need Password"},
        {"secret", false, "Incorrect Password"}, // wrong case
        {"Secret ", false, "Incorrect Password"},
        {"Secret", true, nullptr},
    };
    ScriptedHost host;
    PasswordPromptForm form(host, "Secret");
    for (const Try& t : tries) {
        host.messages.clear();
        form.password = t.typed;
        EXPECT_EQ(form.ok(), t.closes) << t.typed;
        if (t.caption) {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].caption, t.caption);
        } else {
            EXPECT_TRUE(host.messages.empty());
        }
    }
    EXPECT_EQ(form.result(), 1);
    EXPECT_EQ(host.messages.size(), 0u);
}

TEST(PasswordPrompt, MessagesAndCancelAndHelp) {
    ScriptedHost host;
    PasswordPromptForm form(host, "Secret");
    form.ok();
    form.password = "SECRET";
    form.ok();
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "Please enter a password ");
    EXPECT_EQ(host.messages[1].text,
              "Incorrect, please enter again.  Don't forget to use the correct case.");
    form.help();
    EXPECT_EQ(host.helpTopics, std::vector<int>{650});
    EXPECT_TRUE(form.cancel());
    EXPECT_EQ(form.result(), 0);
}

TEST(FilePassword, SettingChecksBothFields) {
    struct Row {
        const char* password;
        const char* confirmation;
        bool closes;
        const char* text;
        const char* caption;
    };
    const Row rows[] = {
        {"", "", false, "Please type the password in both the password and confirmation fields ",
         "Insufficient Information"},
        {"abc", "", false, "Please type the password in both the password and confirmation fields ",
         "Insufficient Information"},
        {"abcdefghijk", "abcdefghijk", false, "The maximum size for a password is ten characters ",
         "Smaller Password Please"},
        {"abc", "abd", false, "The two passwords don't match, please retype them", "Error"},
        {"abc", "ABC", false, "The two passwords don't match, please retype them", "Error"},
        {"abcdefghij", "abcdefghij", true, nullptr, nullptr},
        {"a", "a", true, nullptr, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.password);
        ScriptedHost host;
        FilePasswordForm form(host, "", 0);
        EXPECT_FALSE(form.alreadyProtected());
        EXPECT_TRUE(form.password.empty());
        form.password = r.password;
        form.confirmation = r.confirmation;
        EXPECT_EQ(form.ok(), r.closes);
        if (r.closes) {
            EXPECT_TRUE(host.messages.empty());
            EXPECT_EQ(form.resultFlag(), 1);
            EXPECT_EQ(form.resultPassword(), r.password);
        } else {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, r.text);
            EXPECT_EQ(host.messages[0].caption, r.caption);
            EXPECT_EQ(form.resultFlag(), 0);
        }
    }
}

TEST(FilePassword, AlreadyProtectedShowsThePasswordAndCanRemoveIt) {
    ScriptedHost host;
    FilePasswordForm form(host, "old", 1);
    EXPECT_TRUE(form.alreadyProtected());
    EXPECT_EQ(form.password, "old");
    EXPECT_EQ(form.confirmation, "old");
    EXPECT_EQ(form.mode(), FilePasswordForm::Mode::Set);
    form.chooseRemove();
    form.password.clear(); // the edits do not matter when removing
    EXPECT_TRUE(form.ok());
    EXPECT_EQ(form.resultFlag(), 0);
    EXPECT_EQ(form.resultPassword(), "");
}

TEST(FilePassword, ChangingAndCancelling) {
    ScriptedHost host;
    FilePasswordForm change(host, "old", 1);
    change.chooseRemove();
    change.chooseChange();
    change.password = change.confirmation = "new";
    EXPECT_TRUE(change.ok());
    EXPECT_EQ(change.resultPassword(), "new");
    EXPECT_EQ(change.resultFlag(), 1);

    FilePasswordForm cancel(host, "old", 1);
    cancel.password = cancel.confirmation = "other";
    EXPECT_TRUE(cancel.cancel());
    EXPECT_EQ(cancel.resultPassword(), "old");
    EXPECT_EQ(cancel.resultFlag(), 1);
    cancel.help();
    EXPECT_EQ(host.helpTopics, std::vector<int>{650});
}
