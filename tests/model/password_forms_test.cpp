/*
 * Drives the password dialogs through a ScriptedHost, which records every message shown and every
 * help topic asked for. Each test sets the form's public fields, calls ok, cancel or help as a
 * button would, and then reads the form's results and the recorded messages. PasswordPromptForm
 * accepts only an exact, case-sensitive match with the stored password. FilePasswordForm sets,
 * changes or removes a file's password, chooses between scrambled and encrypted protection, and
 * applies a different length limit to each.
 */
#include "model/password_forms.h"
#include "support/scripted_host.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ScriptedHost;

TEST(PasswordPrompt, AsksUntilTheExactPasswordIsTyped) {
    // The tries are typed in turn into one form; closes is what ok must return for that try.
    struct Try {
        const char* typed;
        bool closes;
        const char* caption; // message shown, or nullptr
    };
    // An empty field gets its own caption. Anything not equal byte for byte is rejected, including
    // a different case or a trailing space.
    const Try tries[] = {
        {"", false, "Need Password"},
        {"secret", false, "Incorrect Password"}, // wrong case
        {"Secret ", false, "Incorrect Password"},
        {"Secret", true, nullptr},
    };
    ScriptedHost host;
    PasswordPromptForm form(host, "Secret");
    for (const Try& t : tries) {
        // Messages are cleared before each try, so each row sees only its own message.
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
    // result becomes 1 once ok accepts.
    EXPECT_EQ(form.result(), 1);
    EXPECT_EQ(host.messages.size(), 0u);
}

TEST(PasswordPrompt, MessagesAndCancelAndHelp) {
    ScriptedHost host;
    PasswordPromptForm form(host, "Secret");
    // The first ok runs with the password still empty and gets the request message; the second
    // gets the wrong-case message.
    form.ok();
    form.password = "SECRET";
    form.ok();
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "Please enter a password ");
    EXPECT_EQ(host.messages[1].text,
              "Incorrect, please enter again.  Don't forget to use the correct case.");
    form.help();
    // help asks the host for topic 650 and shows no message.
    EXPECT_EQ(host.helpTopics, std::vector<int>{650});
    // cancel closes the form and leaves result at 0.
    EXPECT_TRUE(form.cancel());
    EXPECT_EQ(form.result(), 0);
}

TEST(FilePassword, SettingChecksBothFields) {
    using P = FilePasswordForm::Protection;
    struct Row {
        std::string password;
        std::string confirmation;
        P protection;
        bool closes;
        const char* text;
        const char* caption;
    };
    // 128 characters is the most an encrypted password may hold.
    const std::string phrase(128, 'p');
    // Both fields must be filled before anything else is judged. A scrambled password allows at
    // most ten characters and an encrypted one 128, so eleven characters fail only when scrambled.
    // The two fields must match exactly, letter case included.
    const Row rows[] = {
        {"", "", P::Encrypted, false,
         "Please type the password in both the password and confirmation fields ",
         "Insufficient Information"},
        {"abc", "", P::Scrambled, false,
         "Please type the password in both the password and confirmation fields ",
         "Insufficient Information"},
        {"abcdefghijk", "abcdefghijk", P::Scrambled, false,
         "The maximum size for a password is ten characters ", "Smaller Password Please"},
        {"abcdefghijk", "abcdefghijk", P::Encrypted, true, nullptr, nullptr},
        {phrase, phrase, P::Encrypted, true, nullptr, nullptr},
        {phrase + "q", phrase + "q", P::Encrypted, false,
         "The maximum size for a password is 128 characters ", "Smaller Password Please"},
        {"abc", "abd", P::Encrypted, false, "The two passwords don't match, please retype them",
         "Error"},
        {"abc", "ABC", P::Scrambled, false, "The two passwords don't match, please retype them",
         "Error"},
        {"abcdefghij", "abcdefghij", P::Scrambled, true, nullptr, nullptr},
        {"a", "a", P::Scrambled, true, nullptr, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.password);
        ScriptedHost host;
        // An empty password with flag 0 gives a form for an account that has no password yet.
        FilePasswordForm form(host, "", 0);
        EXPECT_FALSE(form.alreadyProtected());
        EXPECT_TRUE(form.password.empty());
        // A new password is encrypted unless the user picks the older form.
        EXPECT_EQ(form.protection(), P::Encrypted);
        form.chooseProtection(r.protection);
        form.password = r.password;
        form.confirmation = r.confirmation;
        EXPECT_EQ(form.ok(), r.closes);
        if (r.closes) {
            EXPECT_TRUE(host.messages.empty());
            // On success the flag is 1, resultEncrypted follows the chosen protection and
            // resultPassword returns the typed text unchanged.
            EXPECT_EQ(form.resultFlag(), 1);
            EXPECT_EQ(form.resultEncrypted(), r.protection == P::Encrypted);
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
    // With flag 1 the form starts out protected: both fields show the current password and the
    // mode is Set.
    FilePasswordForm form(host, "old", 1);
    EXPECT_TRUE(form.alreadyProtected());
    EXPECT_EQ(form.password, "old");
    EXPECT_EQ(form.confirmation, "old");
    EXPECT_EQ(form.mode(), FilePasswordForm::Mode::Set);
    // Choosing remove makes ok return flag 0 and an empty password, whatever the fields hold.
    form.chooseRemove();
    form.password.clear(); // the edits do not matter when removing
    EXPECT_TRUE(form.ok());
    EXPECT_EQ(form.resultFlag(), 0);
    EXPECT_EQ(form.resultPassword(), "");
    // Removing says that older versions and copies keep the password.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kOldPasswordKept);
}

TEST(FilePassword, SayingOnceThatOldCopiesKeepTheOldPassword) {
    using P = FilePasswordForm::Protection;
    struct Row {
        const char* name;
        const char* current;
        bool encrypted;
        P choose;
        const char* typed;
        bool told;
    };
    // The notice appears whenever the stored password or its protection changes; only keeping the
    // same scrambled password shows nothing.
    const Row rows[] = {
        {"same scrambled password kept", "old", false, P::Scrambled, "old", false},
        {"scrambled password changed", "old", false, P::Scrambled, "new", true},
        {"same password, now encrypted", "old", false, P::Encrypted, "old", true},
        {"encrypted account given a password", "", true, P::Encrypted, "new", true},
        {"encrypted account scrambled", "", true, P::Scrambled, "new", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ScriptedHost host;
        FilePasswordForm form(host, r.current, 1, r.encrypted);
        // An encrypted account starts encrypted, and its password is not known to show.
        EXPECT_EQ(form.protection(), r.encrypted ? P::Encrypted : P::Scrambled);
        EXPECT_EQ(form.password, r.current);
        form.chooseProtection(r.choose);
        form.password = form.confirmation = r.typed;
        EXPECT_TRUE(form.ok());
        EXPECT_EQ(form.resultEncrypted(), r.choose == P::Encrypted);
        EXPECT_EQ(host.messages.size(), r.told ? 1u : 0u);
    }
    // Cancel keeps the form the account was in.
    ScriptedHost host;
    // The account starts encrypted; choosing scrambled and then cancelling still reports encrypted
    // and shows no message.
    FilePasswordForm cancel(host, "", 1, true);
    cancel.chooseProtection(P::Scrambled);
    EXPECT_TRUE(cancel.cancel());
    EXPECT_TRUE(cancel.resultEncrypted());
    EXPECT_TRUE(host.messages.empty());
}

TEST(FilePassword, ChangingAndCancelling) {
    ScriptedHost host;
    FilePasswordForm change(host, "old", 1);
    // chooseChange after chooseRemove sets a password again, so the last choice is the one ok acts
    // on.
    change.chooseRemove();
    change.chooseChange();
    change.password = change.confirmation = "new";
    EXPECT_TRUE(change.ok());
    EXPECT_EQ(change.resultPassword(), "new");
    EXPECT_EQ(change.resultFlag(), 1);

    // cancel discards the edits: the result keeps "old" and flag 1.
    FilePasswordForm cancel(host, "old", 1);
    cancel.password = cancel.confirmation = "other";
    EXPECT_TRUE(cancel.cancel());
    EXPECT_EQ(cancel.resultPassword(), "old");
    EXPECT_EQ(cancel.resultFlag(), 1);
    cancel.help();
    EXPECT_EQ(host.helpTopics, std::vector<int>{650});
}
