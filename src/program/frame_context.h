#pragma once

#include "program/menus.h"

#include <string>

namespace corvane {

class Host;
struct AccountState;
struct Program;

// What an account window may ask of the frame that holds it.
class FrameContext {
public:
    virtual ~FrameContext() = default;
    virtual Program& program() = 0;
    virtual Host& host() = 0;
    // Switches a group of account menu items and toolbar buttons together.
    virtual void setCommandState(CommandGroup group) = 0;
    // One account menu item and its toolbar button, if it has one.
    virtual void enableCommand(int command, bool enabled) = 0;
    virtual void checkCommand(int command, bool checked) = 0;
    virtual void setStatusText(int part, const std::string& text) = 0;
    // The recent-file items of both menus follow the list again.
    virtual void recentFilesChanged() = 0;
    // Opens the "Toggle Cleared Status" menu at a screen position; its command comes back to
    // the active account window.
    virtual void showContextMenu(int screenX, int screenY) = 0;
    // Whether an account window other than the one of `self` has the file at path open (the
    // same file by any path).
    virtual bool accountOpenElsewhere(const std::string& path, const AccountState* self) {
        (void)path, (void)self;
        return false;
    }
    // Opens an earlier version of an account in a read-only window with this title.
    virtual void openVersion(const std::string& path, const std::string& title) {
        (void)path, (void)title;
    }
};

} // namespace corvane
