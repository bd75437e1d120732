/*
 * Builds the fixed command tables of the user interface: the menu bar with no account window, the
 * one with an account window, the toolbar's buttons, their tooltips, the keyboard accelerators and
 * the groups of commands switched together. Items carry Command ids; labels use '&' before the
 * mnemonic letter and a tab before the key shown at the right. The menu functions build a fresh
 * Menu on each call, while the toolbar and accelerator tables are built once and returned by
 * reference.
 */
#include "program/menus.h"

#include "program/commands.h"

#include <algorithm>

namespace corvane {

namespace {

// A plain item has no submenu.
MenuItem Item(int id, const char* label) {
    return MenuItem{id, label, {}};
}
// With every member value-initialized, id 0, the item stands for a separator.
MenuItem Separator() {
    return MenuItem{};
}
MenuItem Popup(const char* label, std::vector<MenuItem> items) {
    // A submenu heading carries id 0; only its items issue commands.
    return MenuItem{0, label, std::move(items)};
}

// Both menu bars take their Settings menu from here, so an item added here appears in each.
std::vector<MenuItem> SettingsItems() {
    return {Item(CmdPrinterSettings, "Printer Settings..."),
            Item(CmdMainPageSettings, "Main Page Settings..."),
            Item(CmdTransactionDefaults, "Transaction Default Settings..."),
            Item(CmdSetReminders, "Set Reminders..."), Item(CmdVersionSettings, "Versions...")};
}

} // namespace

Menu FrameMenuTable() {
    // With no account window, only commands that need no account are offered.
    return {{
        Popup("&File", {Item(CmdNew, "&New..."), Item(CmdOpen, "&Open...")}),
        Popup("&Tools", {Item(CmdCalendar, "Calendar..."), Item(CmdCalculator, "Calculator...")}),
        Popup("&Settings", SettingsItems()),
        Popup("&Help", {Item(CmdHelp, "&Help"), Item(CmdAbout, "&About Corvane 95...")}),
    }};
}

Menu AccountMenuTable() {
    return {{
        Popup("&File",
              {Item(CmdNew, "&New..."), Item(CmdOpen, "&Open..."), Item(CmdSave, "&Save"),
               Item(CmdSaveAs, "Save &As..."), Item(CmdVersions, "&Versions..."),
               Item(CmdImportStatement, "&Import Statement..."), Item(CmdExport, "E&xport..."),
               Separator(), Item(CmdClose, "&Close"), Item(CmdCloseAll, "Close A&ll"), Separator(),
               Item(CmdPassword, "Pass&word..."), Separator(),
               Item(CmdPrint, "&Print...\tCtrl+P")}),
        Popup("&Edit", {Item(CmdUndo, "&Undo\tCtrl+Z"), Item(CmdUndoPurge, "&Undo PURGE\tAlt+z"),
                        Separator(), Item(CmdCopy, "C&opy\tCtrl+C"), Item(CmdCut, "Cu&t\tCtrl+X"),
                        Item(CmdPaste, "&Paste\tCtrl+V"), Item(CmdDelete, "De&lete\tDel"),
                        Item(CmdPurge, "Purge\tAlt+p"), Separator(),
                        Item(CmdSelectAll, "&Select All"), Item(CmdUnselectAll, "&Unselect All")}),
        Popup("E&ntries",
              {Item(CmdModifyEntries, "Modify Entries"), Item(CmdAddEntries, "Add Entries"),
               Separator(), Item(CmdStartBalance, "Start Balance"), Separator(),
               Item(CmdAudit, "Audit"), Item(CmdReconcile, "Reconcile..."), Separator(),
               Item(CmdGraph, "Graph"), Item(CmdReport, "&Report..."), Separator(),
               Popup("&Sort By",
                     {Item(CmdSortChronological, "Chronological "),
                      Item(CmdSortReverseChronological, "Reverse Chronologically"),
                      Item(CmdSortLowToHigh, "Low To High"), Item(CmdSortHighToLow, "High To Low"),
                      Item(CmdSortByCheckNumber, "Check Number"),
                      Item(CmdSortByType, "Transaction Type"),
                      Item(CmdSortByComments, "Comments")})}),
        Popup("&Tools", {Item(CmdCalendar, "Calendar..."), Item(CmdCalculator, "Calculator..."),
                         Item(CmdWhatIf, "What If...")}),
        Popup("&Settings", SettingsItems()),
        Popup("&Window", {Item(CmdCascade, "&Cascade"), Item(CmdTile, "&Tile"),
                          Item(CmdArrangeIcons, "Arrange &Icons")}),
        Popup("&Help", {Item(CmdHelp, "&Help"), Item(CmdAbout, "&About Corvane...")}),
    }};
}

const std::vector<ToolbarEntry>& ToolbarTable() {
    // The first number counts the buttons 0 to 14 in order; the -1 entries carry command 0 and sit
    // between groups of buttons.
    static const std::vector<ToolbarEntry> table = {
        {0, CmdNew},
        {1, CmdOpen},
        {2, CmdSave},
        {-1, 0},
        {3, CmdCut},
        {4, CmdCopy},
        {5, CmdPaste},
        {-1, 0},
        {6, CmdSortChronological},
        {7, CmdSortReverseChronological},
        {8, CmdSortByType},
        {-1, 0},
        {9, CmdAddEntries},
        {-1, 0},
        {10, CmdGraph},
        {11, CmdAudit},
        {-1, 0},
        {12, CmdCalendar},
        {13, CmdCalculator},
        {-1, 0},
        {14, CmdHelp},
    };
    return table;
}

std::string TooltipText(int command) {
    static const std::pair<int, const char*> tips[] = {
        {CmdNew, "New"},
        {CmdOpen, "Open"},
        {CmdSave, "Save"},
        {CmdCut, "Cut"},
        {CmdCopy, "Copy"},
        {CmdPaste, "Paste"},
        {CmdSortChronological, "Sort Chronologically"},
        {CmdSortReverseChronological, "Sort Reverse Chronologically"},
        {CmdSortByType, "Sort By Type"},
        {CmdAddEntries, "Add Entries"},
        {CmdGraph, "Graph"},
        {CmdAudit, "Audit"},
        {CmdCalendar, "Calendar"},
        {CmdCalculator, "Calculator"},
        {CmdHelp, "Help"},
    };
    // A linear search over fifteen entries, one for each toolbar button.
    for (const auto& [id, tip] : tips)
        if (id == command)
            return tip;
    // Any command without a tip, the 0 of the toolbar's -1 entries among them, gets this text.
    return "Invalid Button Index";
}

const std::vector<Accelerator>& AcceleratorTable() {
    // Built on the first call and kept for the rest of the program.
    static const std::vector<Accelerator> table = {
        {"Ctrl+N", CmdNew},  {"Ctrl+O", CmdOpen}, {"Ctrl+P", CmdPrint}, {"Ctrl+Z", CmdUndo},
        {"Ctrl+X", CmdCut},  {"Ctrl+C", CmdCopy}, {"Ctrl+V", CmdPaste}, {"Alt+Z", CmdUndoPurge},
        {"Alt+P", CmdPurge}, {"F1", CmdHelp},
    };
    return table;
}

GroupMembers CommandGroupMembers(CommandGroup group) {
    // The two account groups switch the account-wide commands; any other group gets the selection
    // lists.
    bool account =
        group == CommandGroup::AccountCommandsOn || group == CommandGroup::AccountCommandsOff;
    // Only the two On groups enable; the others disable the same items.
    bool enable =
        group == CommandGroup::AccountCommandsOn || group == CommandGroup::SelectionCommandsOn;
    if (account)
        return {{CmdStartBalance,
                 CmdModifyEntries,
                 CmdAddEntries,
                 CmdAudit,
                 CmdWhatIf,
                 CmdSortReverseChronological,
                 CmdSortChronological,
                 CmdSortByCheckNumber,
                 CmdSortHighToLow,
                 CmdSortLowToHigh,
                 CmdSortByType,
                 CmdSortByComments,
                 CmdGraph,
                 CmdSave,
                 CmdSaveAs,
                 CmdVersions,
                 CmdPrint,
                 CmdPassword,
                 CmdSelectAll,
                 CmdImportStatement,
                 CmdExport,
                 CmdReconcile,
                 CmdReport},
                {CmdAddEntries, CmdSave, CmdSortChronological, CmdSortReverseChronological,
                 CmdSortByType, CmdAudit, CmdGraph},
                enable};
    // Unselect All and the three commands that act on selected entries: Delete, Cut and Copy;
    // Paste is not among them.
    return {{CmdUnselectAll, CmdDelete, CmdCut, CmdCopy}, {CmdDelete, CmdCut, CmdCopy}, enable};
}

} // namespace corvane
