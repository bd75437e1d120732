#pragma once

#include "platform/host.h"
#include "program/frame_context.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace corvane {

class AccountWindow;
class QtHost;

struct FrameOptions {
    int splashMilliseconds = 3000;
    bool runStartupSequence = true;
    // Ends the program after a signal; every event loop ends when empty (tests keep theirs).
    std::function<void()> endProgram;
};

// The one top-level window: MDI area, the two menus, toolbar, status bar, the frame's own
// commands, and the program-wide files loaded at creation and written at a completed exit.
class CorvaneFrame : public QMainWindow, public FrameContext {
    Q_OBJECT

public:
    CorvaneFrame(Program& program, Host& host, FrameOptions options = {});
    ~CorvaneFrame() override;

    // FrameContext
    Program& program() override { return m_program; }
    Host& host() override { return m_host; }
    void setCommandState(CommandGroup group) override;
    void enableCommand(int command, bool enabled) override;
    void checkCommand(int command, bool checked) override;
    void setStatusText(int part, const std::string& text) override;
    void recentFilesChanged() override;
    void showContextMenu(int screenX, int screenY) override;
    bool accountOpenElsewhere(const std::string& path, const AccountState* self) override;
    void openVersion(const std::string& path, const std::string& title) override;

    // One command, from a menu, the toolbar or an accelerator.
    void onCommand(int command);

    // For tests: the actions of a command in the frame menu, the account menu and toolbar.
    QAction* frameMenuAction(int command) const;
    QAction* accountMenuAction(int command) const;
    QAction* toolbarAction(int command) const;
    bool accountMenuInUse() const { return m_accountMenuInUse; }
    QMdiArea* mdiArea() const { return m_mdi; }
    QString statusText(int part) const;
    AccountWindow* activeAccountWindow() const;
    QList<AccountWindow*> accountWindows() const;
    // The window that has the file at path open (by any path to it), other than except's.
    AccountWindow* accountWindowFor(const std::string& path,
                                    const AccountState* except = nullptr) const;
    QMenu* contextMenu() const { return m_contextMenu; }
    // Runs the start-up sequence now (normally on the first show).
    void runStartupSequence();
    // Files named on the command line: the start-up sequence opens them in place of its offer
    // to reopen the last file.
    void setFilesToOpen(std::vector<FileChoice> files) { m_filesToOpen = std::move(files); }
    // Opens a file named outside the program, through File Open without its dialog.
    void openNamedFile(const FileChoice& file);
    // Closes every account window, stopping at the first that refuses. True when all closed.
    bool closeAll();
    // The desktop's session is ending (logout, shutdown). With leave to ask (mayAsk), each
    // account is asked about as closing asks and the program-wide files are written; false
    // when the user cancelled, which cancels the logout. Without leave, the unsaved changes are
    // kept in recovery files beside their accounts, as nothing may be asked.
    bool commitSession(bool mayAsk);
    // The program is told to end (SIGTERM, SIGHUP, SIGINT): nothing can be asked. The unsaved
    // changes of every account go to recovery files beside them, never over the account, the
    // locks are removed, the program-wide files are written and the event loops end.
    void endBySignal();
    // Changes that could not be kept beside their accounts when the program was last ended went
    // to the data folder: says so, and offers to open each account (which offers them).
    void tellAboutRecoveriesKeptApart();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct MenuActions {
        std::vector<QMenu*> popups;
        std::map<int, QAction*> actions;
        QMenu* file = nullptr;
        std::vector<QAction*> recentActions; // recent items, separators and Exit
    };

    void buildMenu(const Menu& table, MenuActions& into);
    void buildFilePopupTail(MenuActions& menu);
    void buildToolbar();
    void buildStatusBar();
    void buildAccelerators();
    void useMenu(bool accountMenu);
    void updateWindowList();
    void onSubWindowActivated(QMdiSubWindow* window);
    // Menus, toolbar and status bar as they are with no account window.
    void noAccountActive();
    void fileNew();
    void fileOpen();
    void openRecent(int k);
    void createAccountWindow();
    // Brings the window that already has the requested file to the front; false when none has.
    bool activateOpenAccount();
    void cascade();
    int cascadeStep() const;
    void runTool(int command);

    Program& m_program;
    Host& m_host;
    FrameOptions m_options;
    bool m_firstShow = true;
    bool m_ending = false;
    // The session's end kept every unsaved change without asking: closing asks nothing more.
    bool m_sessionKept = false;
    bool m_accountMenuInUse = false;

    QMdiArea* m_mdi = nullptr;
    QToolBar* m_toolbar = nullptr;
    QLabel* m_status[3] = {};
    QMenu* m_contextMenu = nullptr;
    MenuActions m_frameMenu;
    MenuActions m_accountMenu;
    QMenu* m_windowMenu = nullptr;
    std::vector<QAction*> m_windowListActions;
    std::map<int, QAction*> m_toolbarActions;
    QPointer<QWidget> m_calendar;
    QPointer<QWidget> m_calculator;
    QPointer<AccountWindow> m_lastActive;
    std::vector<FileChoice> m_filesToOpen;
};

} // namespace corvane
