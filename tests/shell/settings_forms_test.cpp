/*
 * Checks the forms behind the settings dialogs without any widgets. Each form is built over a host
 * and a ProgramSettings and keeps a checked state per control id. It writes to the settings only
 * in ok(); cancel() and any change before OK leave them as they were, and help() asks the host for
 * topic 250. Table-driven tests check the mapping between setting values and radio ids in both
 * directions, and the id-to-type table of the transaction boxes.
 */
#include "shell/settings_forms.h"

#include "program/program_settings.h"
#include "support/scripted_host.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ScriptedHost;

// setChecked only changes the form; ok() returns true, marks it accepted and copies all three
// boxes into the settings without showing any message.
TEST(PrintSettingsForm, OpensWithTheSettingsAndStoresTheBoxesOnOk) {
    ScriptedHost host;
    ProgramSettings settings;
    settings.printHeadingInformation = true;
    PrintSettingsForm form(host, settings);
    EXPECT_FALSE(form.checked(kPrintGrayBackgroundId));
    EXPECT_TRUE(form.checked(kPrintHeadingInformationId));
    EXPECT_FALSE(form.checked(kPrintBlueColumnHeadingsId));

    form.setChecked(kPrintGrayBackgroundId, true);
    form.setChecked(kPrintHeadingInformationId, false);
    form.setChecked(kPrintBlueColumnHeadingsId, true);
    EXPECT_FALSE(settings.printGrayBackground) << "nothing changes before OK";
    EXPECT_TRUE(form.ok());
    EXPECT_TRUE(form.accepted());
    EXPECT_TRUE(settings.printGrayBackground);
    EXPECT_FALSE(settings.printHeadingInformation);
    EXPECT_TRUE(settings.printBlueColumnHeadings);
    EXPECT_TRUE(host.messages.empty());
}

// A copy taken before the form is built is the reference that Cancel must leave untouched.
TEST(PrintSettingsForm, CancelChangesNothingAndHelpAsksForTopic250) {
    ScriptedHost host;
    ProgramSettings settings;
    const ProgramSettings before = settings;
    PrintSettingsForm form(host, settings);
    form.setChecked(kPrintGrayBackgroundId, true);
    form.help();
    EXPECT_TRUE(form.cancel());
    EXPECT_FALSE(form.accepted());
    EXPECT_EQ(settings, before);
    EXPECT_EQ(host.helpTopics, std::vector<int>{250});
}

// An unset display opens on 242, the same radio as UnclearedBalancesAndComments. For every row
// exactly the two ids named in it are checked among 240 to 246, and chronologicalRadio and
// headingRadio return them.
TEST(MainWindowSettingsForm, OpensWithTheRadioOfEachValue) {
    using CD = ChronologicalDisplay;
    using HC = HeadingColour;
    struct Row {
        std::optional<CD> display;
        HC colour;
        int displayRadio;
        int colourRadio;
    };
    const Row rows[] = {
        {CD::ClearedAndUnclearedBalances, HC::Blue, 240, 243},
        {CD::ClearedBalancesAndComments, HC::Green, 241, 245},
        {CD::UnclearedBalancesAndComments, HC::Red, 242, 244},
        {std::nullopt, HC::Black, 242, 246},
    };
    for (const Row& row : rows) {
        ScriptedHost host;
        ProgramSettings settings;
        settings.chronologicalDisplay = row.display;
        settings.headingColour = row.colour;
        MainWindowSettingsForm form(host, settings);
        EXPECT_EQ(form.chronologicalRadio(), row.displayRadio);
        EXPECT_EQ(form.headingRadio(), row.colourRadio);
        for (int id = 240; id <= 246; ++id)
            EXPECT_EQ(form.checked(id), id == row.displayRadio || id == row.colourRadio) << id;
    }
}

// Every row starts from default settings; the last row clicks 242 and 246, so ok() must store
// UnclearedBalancesAndComments even though the display was unset, together with Black.
TEST(MainWindowSettingsForm, OkStoresTheCheckedRadios) {
    using CD = ChronologicalDisplay;
    using HC = HeadingColour;
    struct Row {
        int displayRadio;
        int colourRadio;
        CD display;
        HC colour;
    };
    const Row rows[] = {
        {240, 243, CD::ClearedAndUnclearedBalances, HC::Blue},
        {241, 245, CD::ClearedBalancesAndComments, HC::Green},
        {242, 244, CD::UnclearedBalancesAndComments, HC::Red},
        {242, 246, CD::UnclearedBalancesAndComments, HC::Black},
    };
    for (const Row& row : rows) {
        ScriptedHost host;
        ProgramSettings settings; // display unset, colour Black
        MainWindowSettingsForm form(host, settings);
        form.clickRadio(row.displayRadio);
        form.clickRadio(row.colourRadio);
        EXPECT_TRUE(form.ok());
        EXPECT_EQ(settings.chronologicalDisplay, row.display);
        EXPECT_EQ(settings.headingColour, row.colour);
    }
}

// A click on one group must leave the other group's radio checked, and clickRadio with an id
// outside both groups must change neither, so the final reads still return the clicked radios.
TEST(MainWindowSettingsForm, AClickChecksOneButtonOfItsGroupOnly) {
    ScriptedHost host;
    ProgramSettings settings;
    settings.chronologicalDisplay = ChronologicalDisplay::ClearedBalancesAndComments;
    settings.headingColour = HeadingColour::Blue;
    MainWindowSettingsForm form(host, settings);
    form.clickRadio(kShowBalancesId);
    EXPECT_TRUE(form.checked(kShowBalancesId));
    EXPECT_FALSE(form.checked(kShowClearedId));
    EXPECT_TRUE(form.checked(kHeadingBlueId)) << "the other group keeps its button";
    form.clickRadio(kHeadingBlackId);
    EXPECT_FALSE(form.checked(kHeadingBlueId));
    EXPECT_TRUE(form.checked(kShowBalancesId));
    form.clickRadio(kSettingsOkId); // not a radio button
    EXPECT_EQ(form.chronologicalRadio(), kShowBalancesId);
    EXPECT_EQ(form.headingRadio(), kHeadingBlackId);
}

TEST(MainWindowSettingsForm, CancelChangesNothingAndHelpAsksForTopic250) {
    ScriptedHost host;
    ProgramSettings settings;
    MainWindowSettingsForm form(host, settings);
    form.clickRadio(kShowClearedId);
    form.clickRadio(kHeadingRedId);
    form.help();
    EXPECT_TRUE(form.cancel());
    EXPECT_FALSE(form.accepted());
    EXPECT_EQ(settings, ProgramSettings{});
    EXPECT_EQ(host.helpTopics, std::vector<int>{250});
}

// DebitCard and Interest start set, so after every box flips those two must read false and the
// rest of kDefaultClearedTypes true; AutomaticWithdrawal has no box, so it stays false.
TEST(TransactionSettingsForm, EachBoxIsTheFlagOfItsType) {
    ScriptedHost host;
    ProgramSettings settings;
    settings.defaultCleared.set(DebitCard, true);
    settings.defaultCleared.set(Interest, true);
    TransactionSettingsForm form(host, settings);
    for (const TransactionBox& box : kTransactionBoxes)
        EXPECT_EQ(form.checked(box.id), box.type == DebitCard || box.type == Interest) << box.id;

    // Every box flips, so a box wired to the wrong type shows.
    for (const TransactionBox& box : kTransactionBoxes)
        form.setChecked(box.id, !form.checked(box.id));
    EXPECT_TRUE(form.ok());
    for (TransactionType t : kDefaultClearedTypes)
        EXPECT_EQ(settings.defaultCleared[t], t != DebitCard && t != Interest) << t;
    EXPECT_FALSE(settings.defaultCleared[AutomaticWithdrawal]);
}

// The table must hold exactly seven boxes, ordered by ids 230 to 236, each tied to the type in the
// same row.
TEST(TransactionSettingsForm, BoxesFollowTheTemplateIds) {
    const std::pair<int, TransactionType> expected[] = {
        {230, Check},   {231, ATMWithdrawal}, {232, DebitCard},     {233, OtherDebit},
        {234, Deposit}, {235, Interest},      {236, OtherIncrease},
    };
    ASSERT_EQ(std::size(expected), kTransactionBoxes.size());
    for (std::size_t i = 0; i < kTransactionBoxes.size(); ++i) {
        EXPECT_EQ(kTransactionBoxes[i].id, expected[i].first);
        EXPECT_EQ(kTransactionBoxes[i].type, expected[i].second);
    }
}

// Id 999 matches no box, so setChecked ignores it and checked reports false; box 230 set before
// Cancel must not reach the settings.
TEST(TransactionSettingsForm, CancelChangesNothingAndHelpAsksForTopic250) {
    ScriptedHost host;
    ProgramSettings settings;
    TransactionSettingsForm form(host, settings);
    form.setChecked(230, true);
    form.setChecked(999, true); // no such box
    EXPECT_FALSE(form.checked(999));
    form.help();
    EXPECT_TRUE(form.cancel());
    EXPECT_EQ(settings, ProgramSettings{});
    EXPECT_EQ(host.helpTopics, std::vector<int>{250});
}
