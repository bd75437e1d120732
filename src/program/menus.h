#pragma once

#include <string>
#include <vector>

namespace corvane {

// A menu as data: items are commands, separators (id 0) or nested popups.
struct MenuItem {
    int id = 0;
    std::string label; // a tab separates the label from its shortcut text
    std::vector<MenuItem> popup;
    bool isSeparator() const { return id == 0 && label.empty(); }
    bool isPopup() const { return !popup.empty(); }
};

struct Menu {
    std::vector<MenuItem> popups; // the menu bar's popups, each with label and items
};

Menu FrameMenuTable();   // while no account window is active
Menu AccountMenuTable(); // while an account window is active

// Index of the "&Window" popup of the account menu, where the window list goes.
inline constexpr int kWindowPopupIndex = 5;

struct ToolbarEntry {
    int image;   // index in the toolbar strip; -1 for a separator
    int command; // 0 for a separator
};

const std::vector<ToolbarEntry>& ToolbarTable();
// The toolbar's tooltip for a command; "Invalid Button Index" for any other id.
std::string TooltipText(int command);

struct Accelerator {
    const char* key; // in the notation of the desktop's key sequences
    int command;
};
const std::vector<Accelerator>& AcceleratorTable();

// The groups that are switched together.
enum class CommandGroup {
    AccountCommandsOn,
    AccountCommandsOff,
    SelectionCommandsOn,
    SelectionCommandsOff
};
struct GroupMembers {
    std::vector<int> menuItems;
    std::vector<int> toolbarButtons;
    bool enable;
};
GroupMembers CommandGroupMembers(CommandGroup group);

} // namespace corvane
