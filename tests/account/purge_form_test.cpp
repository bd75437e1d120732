/*
 * Tests the purge form against a scripted host that records each message box and help topic it is
 * asked to show. Every test builds the form on that host with an entry count, sets the typed
 * number directly, then calls ok, leaveNumber, cancel or help. It checks the return value, the
 * result, the focus and the exact messages recorded.
 */
#include "account/purge_form.h"

#include "support/scripted_host.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ScriptedHost;
using corvane::test::ShownMessage;

namespace {

// Each expected message is compared whole, so text, caption, buttons and icon must all match.
const ShownMessage kEmpty{"Please enter a number to purge", "Enter a Number", MessageButtons::Ok,
                          MessageIcon::None};
const ShownMessage kTooMany{"There are not that many entries available to purge.",
                            "Enter a Smaller Number", MessageButtons::Ok, MessageIcon::None};
const ShownMessage kNotWhole{"Please enter the amount as a whole number", "Enter a Whole Number",
                             MessageButtons::Ok, MessageIcon::None};

} // namespace

TEST(PurgeForm, ShowsTheNumberOfEntries) {
    ScriptedHost host;
    EXPECT_EQ(PurgeForm(host, 120).information(), "There are 120 entries in this account.");
    EXPECT_EQ(PurgeForm(host, 0).information(), "There are 0 entries in this account.");
}

TEST(PurgeForm, OkAcceptsOnlyAWholeNumberUpToTheCount) {
    struct Row {
        std::string typed;
        bool closes;
        int result;
        std::vector<ShownMessage> messages;
    };
    // With a count of 6, "7" is too many. An all-digit string too long for any integer is also
    // reported as too many, not as not-whole. Leading zeros are accepted ("003" gives 3), while
    // spaces, signs, separators and a decimal point are refused.
    const std::vector<Row> rows = {
        {"", false, 0, {kEmpty}},
        {"7", false, 0, {kTooMany}},
        {"99999999999999999999999", false, 0, {kTooMany}},
        {"12.5", false, 0, {kNotWhole}},
        {"3.00", false, 0, {kNotWhole}},
        {"1,000", false, 0, {kNotWhole}},
        {"-3", false, 0, {kNotWhole}},
        {"abc", false, 0, {kNotWhole}},
        {" 3", false, 0, {kNotWhole}},
        {"6", true, 6, {}},
        {"3", true, 3, {}},
        {"003", true, 3, {}},
        {"0", true, 0, {}},
    };
    for (const Row& row : rows) {
        // A fresh host each row keeps recorded messages from carrying over between rows.
        ScriptedHost host;
        PurgeForm form(host, 6);
        form.number = row.typed;
        EXPECT_EQ(form.ok(), row.closes) << row.typed;
        EXPECT_EQ(form.result(), row.result) << row.typed;
        EXPECT_EQ(host.messages, row.messages) << row.typed;
        // Focus stays on the number field whether or not ok closes the form.
        EXPECT_EQ(form.focus(), PurgeForm::kNumberId) << row.typed;
        EXPECT_EQ(form.number, row.typed) << "the field keeps what was typed";
    }
}

TEST(PurgeForm, LeavingTheNumberRefusesAnythingButDigits) {
    struct Row {
        std::string typed;
        bool passes;
    };
    // An empty field passes when leaving it, though ok refuses the same empty value with its own
    // message.
    for (const Row& row : std::vector<Row>{{"", true},
                                           {"12", true},
                                           {"9999", true},
                                           {"1.5", false},
                                           {"x", false},
                                           {"-1", false}}) {
        ScriptedHost host;
        PurgeForm form(host, 6);
        form.number = row.typed;
        EXPECT_EQ(form.leaveNumber(), row.passes) << row.typed;
        EXPECT_EQ(host.messages,
                  row.passes ? std::vector<ShownMessage>{} : std::vector<ShownMessage>{kNotWhole})
            << row.typed;
    }
}

TEST(PurgeForm, CancelPurgesNothingAndHelpShowsItsTopic) {
    ScriptedHost host;
    PurgeForm form(host, 6);
    form.number = "9";
    // The refused "9" must not stick: cancel still closes with result 0 even after a valid "4" is
    // typed.
    EXPECT_FALSE(form.ok());
    form.number = "4";
    EXPECT_TRUE(form.cancel());
    EXPECT_EQ(form.result(), 0);
    form.help();
    EXPECT_EQ(host.helpTopics, std::vector<int>{450});
}
