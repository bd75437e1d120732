#include "account/account_state.h"
#include "account/recovery_file.h"
#include "model/age_file.h"
#include "program/account_open_request.h"
#include "program/recent_files.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::ReadBytes;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;

namespace {

constexpr int kTestWork = 10; // the format is the same at every work factor

// A user's day with one account: scrambled as an older copy left it, then encrypted, saved,
// ended from outside, opened again with a mistyped password, recovered, saved, unprotected.
class EncryptedAccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.file("Checking.cor");
        DLL<Entry> list;
        list.Insert(0, MakeEntry(Check, "101", "1", "2", "2026", "Rent", "45000"));
        ASSERT_EQ(WriteAccountFile(path, list, 100000, "old", 1), 1);
    }

    // Opens the account in a fresh window state, typing each of `typed` at the prompt.
    OpenOutcome open(AccountState& state, std::vector<std::string> typed) {
        AccountOpenRequest request;
        request.openExisting = true;
        request.path = path;
        request.title = "Checking.cor";
        asked = 0;
        const UnlockPrompt unlock = [&, typed](const PasswordCheck& check) {
            for (const std::string& t : typed) {
                ++asked;
                if (check(t))
                    return 1;
            }
            return 0;
        };
        return OpenAccount(
            state, request, host, "", recent,
            [](const std::string& stored) { return stored == "old" ? 1 : 0; }, unlock);
    }

    // File > Password... answered with an encrypted password.
    static ProtectionSetting Encrypt(const std::string& password) {
        return [password](const std::string&, int, bool) {
            PasswordChoice choice;
            choice.hasPassword = 1;
            choice.ageKey = AgeKey::Derive(password, kTestWork);
            return std::optional<PasswordChoice>(choice);
        };
    }

    std::string onDisk(const std::string& name) const { return ReadBytes(dir.path() / name); }

    TempDir dir;
    std::string path;
    ScriptedHost host;
    RecentFiles recent;
    int asked = 0;
};

TEST_F(EncryptedAccountTest, ProtectedFromScrambledToEncryptedAndOut) {
    const ReconcileMark statement{Date{2026, 11, 30}, 7654321};
    {
        AccountState state;
        ASSERT_EQ(open(state, {}), OpenOutcome::Opened);
        EXPECT_FALSE(state.ageKey);
        EXPECT_EQ(state.passwordProtected, 1);
        // Saved as it was opened: a scrambled account is never encrypted silently, and the
        // statement balance beside it is not in the clear.
        state.side.lastStatement = statement;
        ASSERT_EQ(SaveAccount(state, host), 1);
        EXPECT_TRUE(onDisk("Checking.cor").starts_with("corvanep\r\r\n"));
        EXPECT_EQ(onDisk("Checking.cor.imports").find("7654321"), std::string::npos);

        ChangeAccountProtection(state, Encrypt("long pass phrase"));
        EXPECT_EQ(state.modified, 1);
        ASSERT_TRUE(state.ageKey);
        EXPECT_EQ(state.password.str(), ""); // the password itself is not kept
        const std::shared_ptr<const AgeKey> key = state.ageKey;
        ASSERT_EQ(SaveAccount(state, host), 1);
        const std::string first = onDisk("Checking.cor");
        ASSERT_TRUE(IsAgeFile(first));
        EXPECT_EQ(first.find("Rent"), std::string::npos);
        EXPECT_TRUE(IsAgeFile(onDisk("Checking.cor.imports")));
        // A second save wraps a new file key with the same derived key: no new derivation,
        // the same salt, different bytes.
        ASSERT_EQ(SaveAccount(state, host), 1);
        EXPECT_EQ(state.ageKey, key);
        AgeHeader a, b;
        ASSERT_EQ(ReadAgeHeader(first, a), AgeStatus::Opened);
        ASSERT_EQ(ReadAgeHeader(onDisk("Checking.cor"), b), AgeStatus::Opened);
        EXPECT_EQ(a.salt, b.salt);
        EXPECT_NE(first, onDisk("Checking.cor"));

        // Ended from outside with an unsaved entry: the recovery is encrypted as the account is.
        state.entries.Insert(1, MakeEntry(Deposit, "", "1", "5", "2026", "Paycheck", "200000"));
        state.side.lastReconcile = ReconcileMark{Date{2026, 12, 1}, 1234567};
        state.modified = 1;
        ASSERT_TRUE(KeepUnsavedChanges(state));
        // The lines before it say where it came from (path, file identity, entry count);
        // the account itself is encrypted.
        const std::string recovery = onDisk(".Checking.cor.recover");
        const RecoveryContent content = ParseRecoveryFile(recovery);
        EXPECT_TRUE(content.hasOrigin);
        EXPECT_TRUE(content.whole);
        EXPECT_TRUE(IsAgeFile(content.account));
        EXPECT_EQ(recovery.find("Paycheck"), std::string::npos);
        EXPECT_EQ(recovery.find("2000.00"), std::string::npos);
        EXPECT_TRUE(IsAgeFile(onDisk(".Checking.cor.recover.imports")));
    }
    {
        // Opened again: the old password and a wrong case are refused, the new one opens it;
        // the list beside it and the kept changes open with the same key, without asking.
        AccountState state;
        ASSERT_EQ(open(state, {"old", "Long pass phrase", "long pass phrase"}),
                  OpenOutcome::Opened);
        EXPECT_EQ(asked, 3);
        ASSERT_TRUE(state.ageKey);
        EXPECT_EQ(state.passwordProtected, 1);
        EXPECT_EQ(state.entries.count(), 1);
        ASSERT_TRUE(state.side.lastStatement);
        EXPECT_EQ(state.side.lastStatement->balance, statement.balance);
        host.answers.push_back(MessageAnswer::Yes);
        asked = 0;
        ASSERT_TRUE(OfferRecovery(state, host, nullptr, {}, [&](const PasswordCheck&) {
            ++asked;
            return 0;
        }));
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(state.entries.count(), 2);
        ASSERT_TRUE(state.side.lastReconcile);
        EXPECT_EQ(state.side.lastReconcile->balance, 1234567);
        ASSERT_TRUE(state.ageKey);

        // Removing the password writes the plain form again, beside and inside.
        ChangeAccountProtection(state, [](const std::string& password, int flag, bool encrypted) {
            EXPECT_EQ(password, "");
            EXPECT_EQ(flag, 1);
            EXPECT_TRUE(encrypted);
            return std::optional<PasswordChoice>(PasswordChoice{});
        });
        EXPECT_FALSE(state.ageKey);
        ASSERT_EQ(SaveAccount(state, host), 1);
        EXPECT_TRUE(onDisk("Checking.cor").starts_with("corvane\r\r\n"));
        EXPECT_NE(onDisk("Checking.cor.imports").find("7654321"), std::string::npos);
    }
}

TEST_F(EncryptedAccountTest, CancellingTheDialogKeepsTheForm) {
    AccountState state;
    ASSERT_EQ(open(state, {}), OpenOutcome::Opened);
    ChangeAccountProtection(state, Encrypt("pw"));
    ChangeAccountProtection(state, [](const std::string&, int, bool encrypted) {
        EXPECT_TRUE(encrypted);
        return std::optional<PasswordChoice>();
    });
    EXPECT_TRUE(state.ageKey);
    EXPECT_EQ(state.passwordProtected, 1);
    EXPECT_EQ(state.modified, 1);
}

TEST_F(EncryptedAccountTest, AWrongPasswordOpensNothing) {
    AccountState state;
    ASSERT_EQ(open(state, {}), OpenOutcome::Opened);
    ChangeAccountProtection(state, Encrypt("right"));
    ASSERT_EQ(SaveAccount(state, host), 1);
    AccountState again;
    EXPECT_EQ(open(again, {"wrong", "Right"}), OpenOutcome::Failed);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(again.entries.count(), 0);
    EXPECT_FALSE(again.ageKey);
}

} // namespace
