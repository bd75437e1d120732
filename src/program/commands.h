#pragma once

#include "model/sort.h"

namespace corvane {

// Command ids of the menus, toolbar and accelerators. The Sort By ids double as sort modes.
enum Command : int {
    CmdTile = 12,
    CmdCascade = 13,
    CmdArrangeIcons = 14,
    CmdCloseAll = 15,
    CmdClose = 16,
    CmdUndo = 20,
    CmdCut = 21,
    CmdPaste = 22,
    CmdCopy = 23,
    CmdSelectAll = 24,
    CmdDelete = 25,
    CmdPurge = 26,
    CmdUndoPurge = 27,
    CmdUnselectAll = 28,
    CmdPrinterSettings = 29,
    CmdMainPageSettings = 30,
    CmdSetReminders = 31,
    CmdTransactionDefaults = 32,
    CmdCalculator = 33,
    CmdCalendar = 34,
    CmdWhatIf = 36,
    CmdModifyEntries = 40,
    CmdAddEntries = 41,
    CmdRecent1 = 42,
    CmdRecent2 = 43,
    CmdRecent3 = 44,
    CmdHelp = 50,
    CmdAbout = 51,
    CmdAudit = 60,
    CmdGraph = 61,
    CmdStartBalance = 62,
    CmdToggleCleared = 63,
    CmdNew = 64,
    CmdOpen = 65,
    CmdSave = 66,
    CmdSaveAs = 67,
    CmdPassword = 68,
    CmdSortByCheckNumber = 69,
    CmdSortHighToLow = 70,
    CmdSortLowToHigh = 71,
    CmdSortChronological = 72,
    CmdSortReverseChronological = 73,
    CmdSortByType = 74,
    CmdSortByComments = 75,
    CmdPrint = 76,
    CmdExit = 77,
    CmdRedisplay = 78,
    // Beyond the classic menus: statements in, data out, and balancing against the bank.
    CmdImportStatement = 79,
    CmdExport = 80,
    CmdReconcile = 81,
    CmdReport = 82,
    // Earlier versions kept by saves, and where they go.
    CmdVersions = 83,
    CmdVersionSettings = 84,
    CmdFirstWindowItem = 300,
};

// A Sort By command is its sort mode: the window hands the id to the sort as it is.
constexpr bool SameId(Command command, SortMode mode) {
    return static_cast<int>(command) == static_cast<int>(mode);
}
static_assert(SameId(CmdSortByCheckNumber, SortByCheckNumber) &&
              SameId(CmdSortHighToLow, SortHighToLow) && SameId(CmdSortLowToHigh, SortLowToHigh) &&
              SameId(CmdSortChronological, SortChronological) &&
              SameId(CmdSortReverseChronological, SortReverseChronological) &&
              SameId(CmdSortByType, SortByType) && SameId(CmdSortByComments, SortByComments));

} // namespace corvane
