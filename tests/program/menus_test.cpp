/*
 * Checks the static menu, toolbar and accelerator tables against each other. It covers toolbar
 * image numbering, that command groups and the frame menu name only commands found in the account
 * menu, the exact command set reached by shortcuts, and the item order of the account menu's
 * Entries popup.
 */
#include "program/commands.h"
#include "program/menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace corvane;

namespace {
// Walks popups depth-first and gathers the id of every command item. Separators are skipped, and a
// popup contributes its children's ids but not its own.
void CollectIds(const std::vector<MenuItem>& items, std::set<int>& ids) {
    for (const MenuItem& item : items) {
        if (item.isPopup())
            CollectIds(item.popup, ids);
        else if (!item.isSeparator())
            ids.insert(item.id);
    }
}
} // namespace

TEST(Menus, ToolbarHasTwentyOneEntriesWithFifteenImagesInOrder) {
    const auto& table = ToolbarTable();
    ASSERT_EQ(table.size(), 21u);
    int nextImage = 0;
    // Entries with command 0 carry no image. The others must number their images 0, 1, 2 and so on
    // in table order with no gap, so 15 of the 21 entries are commands and 6 are not.
    for (const ToolbarEntry& entry : table)
        if (entry.command != 0) {
            EXPECT_EQ(entry.image, nextImage++);
        }
    EXPECT_EQ(nextImage, 15);
}

TEST(Menus, EveryGroupMemberIsAnAccountMenuItem) {
    std::set<int> ids;
    for (const MenuItem& popup : AccountMenuTable().popups)
        CollectIds(popup.popup, ids);
    // Only these two groups have their menu items checked against the account menu.
    for (CommandGroup group :
         {CommandGroup::AccountCommandsOn, CommandGroup::SelectionCommandsOff}) {
        for (int id : CommandGroupMembers(group).menuItems)
            EXPECT_TRUE(ids.count(id)) << id;
    }
    EXPECT_TRUE(CommandGroupMembers(CommandGroup::AccountCommandsOn).enable);
    EXPECT_FALSE(CommandGroupMembers(CommandGroup::AccountCommandsOff).enable);
    // Each command of the frame menu is in the account menu too, About aside.
    std::set<int> frameIds;
    for (const MenuItem& popup : FrameMenuTable().popups)
        CollectIds(popup.popup, frameIds);
    // Every command id found in the frame menu must also appear somewhere in the account menu.
    for (int id : frameIds)
        EXPECT_TRUE(ids.count(id)) << id;
}

TEST(Menus, AcceleratorsReachTheirCommands) {
    std::set<int> commands;
    for (const Accelerator& a : AcceleratorTable())
        commands.insert(a.command);
    // The commands are compared as a set, so a command reached by several shortcuts counts once,
    // while any extra or missing command fails.
    EXPECT_EQ(commands, (std::set<int>{CmdNew, CmdOpen, CmdPrint, CmdUndo, CmdCut, CmdCopy,
                                       CmdPaste, CmdUndoPurge, CmdPurge, CmdHelp}));
}

TEST(Menus, ReportFollowsGraphAndTheEntriesMenuKeepsItsItems) {
    const Menu menu = AccountMenuTable();
    // The Entries popup is the third popup; the label check catches a reordering before the items
    // are compared.
    const MenuItem& entries = menu.popups[2];
    ASSERT_EQ(entries.label, "E&ntries");
    std::vector<std::pair<int, std::string>> items;
    for (const MenuItem& item : entries.popup)
        items.emplace_back(item.id, item.isPopup() ? "[" + item.label + "]" : item.label);
    EXPECT_EQ(items, (std::vector<std::pair<int, std::string>>{{CmdModifyEntries, "Modify Entries"},
                                                               {CmdAddEntries, "Add Entries"},
                                                               {0, ""},
                                                               {CmdStartBalance, "Start Balance"},
                                                               {0, ""},
                                                               {CmdAudit, "Audit"},
                                                               {CmdReconcile, "Reconcile..."},
                                                               {0, ""},
                                                               {CmdGraph, "Graph"},
                                                               {CmdReport, "&Report..."},
                                                               {0, ""},
                                                               {0, "[&Sort By]"}}));
    const std::vector<int> on = CommandGroupMembers(CommandGroup::AccountCommandsOn).menuItems;
    // Report must also be enabled together with the other account commands.
    EXPECT_NE(std::find(on.begin(), on.end(), CmdReport), on.end());
}
