/*
 * CorvaneFrame is the program's main MDI window: it builds the frame and account menus from
 * tables, the toolbar, a three-part status bar and application-wide shortcuts, and sends every
 * command from them to onCommand. onCommand handles the window, settings, tool and file commands
 * itself and passes any other command to the current account window. Opening an account first
 * fills m_program.openRequest through one of the Prepare*Request helpers, then either brings an
 * existing window for that file forward or creates a new one with createAccountWindow. Sub-window
 * activation swaps the account menu in or out and tells account windows when they gain or lose
 * activation. The exit paths (closeEvent, commitSession, endBySignal) keep or ask about unsaved
 * changes before writing the program-wide files, and m_ending cuts the start-up sequence short
 * once a signal has ended the program.
 */
#include "shell/frame_window.h"

#include "account/account_window.h"
#include "account/recovery_file.h"
#include "model/file_identity.h"
#include "platform/ansi_text.h"
#include "platform/host.h"
#include "platform/qt_host.h"
#include "platform/qt_resources.h"
#include "platform/qt_text.h"
#include "program/commands.h"
#include "program/program.h"
#include "program/program_files.h"
#include "reminders/reminders_dialog.h"
#include "shell/about_dialog.h"
#include "shell/new_account_dialog.h"
#include "shell/qt_shortcut_menu.h"
#include "shell/settings_dialog.h"
#include "shell/version_settings_dialog.h"
#include "shell/window_placement.h"
#include "tools/calc_dialog.h"
#include "tools/calendar_dialog.h"
#include "tools/qt_tool_window.h"

#include <algorithm>
#include <utility>

#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QToolBar>

namespace corvane {

namespace {

const int kSortCommands[] = {
    CmdSortByCheckNumber,        CmdSortHighToLow, CmdSortLowToHigh, CmdSortChronological,
    CmdSortReverseChronological, CmdSortByType,    CmdSortByComments};

} // namespace

CorvaneFrame::CorvaneFrame(Program& program, Host& host, FrameOptions options)
    : m_program(program), m_host(host), m_options(options) {
    // Resources are set up before anything below loads an icon from a ":/" resource path.
    EnsureResources();
    setObjectName(QStringLiteral("CorvaneFrame"));
    setWindowTitle(QStringLiteral("Corvane 95"));
    setWindowIcon(SharpIcon(QStringLiteral(":/corvane_icon.xpm")));

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MdiClient"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setBackground(QColor(128, 128, 128));
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &CorvaneFrame::onSubWindowActivated);
    // Paste follows the clipboard, also when another program or another copy of this one
    // changes it.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        // With no account window current, a clipboard change updates nothing.
        if (AccountWindow* window = activeAccountWindow())
            window->updatePaste();
    });

    // The program-wide files, from the folder the program started in.
    LoadProgramFiles(m_program);

    // The context menu's single item has no case in onCommand, so it reaches the current account
    // window through the default branch.
    m_contextMenu = new QMenu(this);
    QAction* toggle = m_contextMenu->addAction(QStringLiteral("Toggle Cleared Status"));
    toggle->setData(CmdToggleCleared);
    connect(toggle, &QAction::triggered, this, [this] { onCommand(CmdToggleCleared); });

    buildMenu(FrameMenuTable(), m_frameMenu);
    buildMenu(AccountMenuTable(), m_accountMenu);
    // Only the account menu's Window popup is tracked; its list of windows is rebuilt each time it
    // is about to open.
    m_windowMenu = m_accountMenu.popups[kWindowPopupIndex];
    connect(m_windowMenu, &QMenu::aboutToShow, this, &CorvaneFrame::updateWindowList);
    buildToolbar();
    buildStatusBar();
    buildAccelerators();

    // Nothing to act on until an account is open.
    setCommandState(CommandGroup::AccountCommandsOff);
    setCommandState(CommandGroup::SelectionCommandsOff);
    // These commands belong to neither group turned off above, so they are disabled one by one.
    for (int id : {CmdUndo, CmdUndoPurge, CmdPurge, CmdPaste})
        enableCommand(id, false);

    m_program.openRequest.recentChosen = false;
    // The File popups get their recent-file items, their separators and Exit only through this
    // call, so both menus need it here.
    recentFilesChanged();
    // The menu bar starts with the frame menu, because no account window exists yet.
    useMenu(false);
    resize(800, 600);
}

CorvaneFrame::~CorvaneFrame() {
    // The account windows go with the MDI area after this object is half gone: they must not
    // report their activation to it any more.
    disconnect(m_mdi, nullptr, this, nullptr);
    m_lastActive = nullptr;
}

void CorvaneFrame::buildMenu(const Menu& table, MenuActions& into) {
    // The lambda is a std::function so that it can call itself for nested popups.
    std::function<void(QMenu*, const std::vector<MenuItem>&)> fill = [&](QMenu* menu,
                                                                         const auto& items) {
        for (const MenuItem& item : items) {
            if (item.isSeparator()) {
                menu->addSeparator();
            } else if (item.isPopup()) {
                auto* sub = new ShortcutMenu(FromAnsi(item.label), menu);
                menu->addMenu(sub);
                fill(sub, item.popup);
            } else {
                QAction* action = menu->addAction(QString());
                ShortcutMenu::SetLabel(action, FromAnsi(item.label));
                action->setData(item.id);
                // Only command items go into the map, keyed by id. A repeated id replaces the
                // earlier action, so later lookups find only the last one.
                into.actions[item.id] = action;
                connect(action, &QAction::triggered, this, [this, id = item.id] { onCommand(id); });
            }
        }
    };
    for (const MenuItem& popup : table.popups) {
        auto* menu = new ShortcutMenu(FromAnsi(popup.label), this);
        fill(menu, popup.popup);
        into.popups.push_back(menu);
    }
    // The table must have at least one popup. The first is taken as the File popup, and
    // buildFilePopupTail appends to it.
    into.file = into.popups.front();
}

void CorvaneFrame::buildFilePopupTail(MenuActions& menu) {
    // Each call first removes the previous tail and erases its recent and Exit ids from the map.
    // deleteLater delays destruction until control returns to the event loop, so an action whose
    // own trigger led here is not destroyed while its signal is still running.
    for (QAction* action : menu.recentActions) {
        menu.file->removeAction(action);
        if (action->data().toInt() >= CmdRecent1 && action->data().toInt() <= CmdRecent3)
            menu.actions.erase(action->data().toInt());
        if (action->data().toInt() == CmdExit)
            menu.actions.erase(CmdExit);
        action->deleteLater();
    }
    menu.recentActions.clear();
    auto add = [&](QAction* action) { menu.recentActions.push_back(action); };
    std::vector<std::string> paths = m_program.recentFiles.paths();
    if (!paths.empty()) {
        add(menu.file->addSeparator());
        // At most three paths are shown. With five recent files only the first three appear; with
        // none, the tail is a single separator and Exit.
        for (std::size_t i = 0; i < paths.size() && i < 3; ++i) {
            // The path as it is: no number, and an ampersand is not a mnemonic.
            QAction* action = menu.file->addAction(PathForDisplay(paths[i]).replace('&', "&&"));
            // Ids follow the list order. The third path (i = 2) gets CmdRecent1 + 2, which
            // onCommand turns back into openRecent(3).
            int id = CmdRecent1 + static_cast<int>(i);
            action->setData(id);
            menu.actions[id] = action;
            connect(action, &QAction::triggered, this, [this, id] { onCommand(id); });
            add(action);
        }
    }
    add(menu.file->addSeparator());
    QAction* exit = menu.file->addAction(QStringLiteral("&Exit"));
    exit->setData(CmdExit);
    menu.actions[CmdExit] = exit;
    connect(exit, &QAction::triggered, this, [this] { onCommand(CmdExit); });
    add(exit);
}

void CorvaneFrame::showContextMenu(int screenX, int screenY) {
    // exec blocks until the menu closes. A chosen item calls onCommand through its triggered
    // connection.
    m_contextMenu->exec(QPoint(screenX, screenY));
}

void CorvaneFrame::recentFilesChanged() {
    buildFilePopupTail(m_frameMenu);
    buildFilePopupTail(m_accountMenu);
}

void CorvaneFrame::buildToolbar() {
    m_toolbar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setMovable(false);
    QPixmap strip(QStringLiteral(":/cortb.xpm"));
    for (const ToolbarEntry& entry : ToolbarTable()) {
        // An entry whose command is 0 is a separator and takes no image.
        if (entry.command == 0) {
            m_toolbar->addSeparator();
            continue;
        }
        // Each button's image is a 16-by-16 slice of the strip: image 3 is copied from x = 48 to x
        // = 63.
        QAction* action = m_toolbar->addAction(SharpIcon(strip.copy(entry.image * 16, 0, 16, 16)),
                                               FromAnsi(TooltipText(entry.command)));
        action->setToolTip(FromAnsi(TooltipText(entry.command)));
        action->setData(entry.command);
        // Toolbar actions are kept apart from the menu maps, so enabling a command has to update
        // both.
        m_toolbarActions[entry.command] = action;
        connect(action, &QAction::triggered, this, [this, id = entry.command] { onCommand(id); });
    }
    addToolBar(Qt::TopToolBarArea, m_toolbar);
}

void CorvaneFrame::buildStatusBar() {
    // A screen reader reads each part's text as its name and says what the part is after it.
    const char* const descriptions[] = {"Sort order", "Entries and uncleared entries",
                                        "Cleared balance"};
    statusBar()->setAccessibleName(QStringLiteral("Status"));
    for (int i = 0; i < 3; ++i) {
        m_status[i] = new QLabel(this);
        m_status[i]->setObjectName(QStringLiteral("StatusPart%1").arg(i));
        m_status[i]->setAccessibleDescription(QString::fromLatin1(descriptions[i]));
        m_status[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A QLabel's minimum width otherwise follows its text. A one-pixel minimum lets each part
        // shrink to its share, so a long balance does not push the other parts aside.
        m_status[i]->setMinimumWidth(1);
        // Equal stretch keeps the three parts at thirds of the width.
        statusBar()->addWidget(m_status[i], 1);
    }
    statusBar()->setSizeGripEnabled(true);
    setStatusText(0, "Ready");
}

void CorvaneFrame::buildAccelerators() {
    for (const Accelerator& accelerator : AcceleratorTable()) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(accelerator.key)), this);
        // An application-wide context makes the keys work while a tool window such as the
        // calculator has the focus, not only the frame.
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, id = accelerator.command] {
            // Like the menu it stands for, a key does nothing while its item is grayed.
            const MenuActions& menu = m_accountMenuInUse ? m_accountMenu : m_frameMenu;
            // Only the menu in the bar at that moment is checked. A command with no item in that
            // menu always runs.
            auto it = menu.actions.find(id);
            if (it != menu.actions.end() && !it->second->isEnabled())
                return;
            onCommand(id);
        });
    }
}

void CorvaneFrame::useMenu(bool accountMenu) {
    m_accountMenuInUse = accountMenu;
    QMenuBar* bar = menuBar();
    // clear removes the actions from the bar only. The popups stay alive, because the frame is
    // their parent, so they can be added back at the next switch.
    bar->clear();
    for (QMenu* popup : (accountMenu ? m_accountMenu : m_frameMenu).popups)
        bar->addMenu(popup);
}

// Runs just before the Window popup opens. Three sub-windows give a separator and the items "&1
// title", "&2 title" and "&3 title", with the current one checked.
void CorvaneFrame::updateWindowList() {
    for (QAction* action : m_windowListActions) {
        m_windowMenu->removeAction(action);
        action->deleteLater();
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList();
    if (windows.isEmpty())
        return;
    m_windowListActions.push_back(m_windowMenu->addSeparator());
    int number = 1;
    for (QMdiSubWindow* window : windows) {
        QAction* action = m_windowMenu->addAction(
            QStringLiteral("&%1 %2").arg(number).arg(window->windowTitle()));
        action->setData(CmdFirstWindowItem + number - 1);
        action->setCheckable(true);
        action->setChecked(window == m_mdi->currentSubWindow());
        // The item activates its window directly through a QPointer. If the window was destroyed
        // before the item is chosen, the item does nothing.
        connect(action, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(window)] {
            if (w)
                m_mdi->setActiveSubWindow(w);
        });
        m_windowListActions.push_back(action);
        ++number;
    }
}

QAction* CorvaneFrame::frameMenuAction(int command) const {
    auto it = m_frameMenu.actions.find(command);
    // Each lookup returns null when that command has no action in the map.
    return it == m_frameMenu.actions.end() ? nullptr : it->second;
}

QAction* CorvaneFrame::accountMenuAction(int command) const {
    auto it = m_accountMenu.actions.find(command);
    return it == m_accountMenu.actions.end() ? nullptr : it->second;
}

QAction* CorvaneFrame::toolbarAction(int command) const {
    auto it = m_toolbarActions.find(command);
    return it == m_toolbarActions.end() ? nullptr : it->second;
}

void CorvaneFrame::setCommandState(CommandGroup group) {
    // Only the account menu and the toolbar are changed. Items in the frame menu keep their state.
    GroupMembers members = CommandGroupMembers(group);
    for (int id : members.menuItems)
        if (QAction* action = accountMenuAction(id))
            action->setEnabled(members.enable);
    for (int id : members.toolbarButtons)
        if (QAction* action = toolbarAction(id))
            action->setEnabled(members.enable);
}

void CorvaneFrame::enableCommand(int command, bool enabled) {
    // A command in neither map is ignored. The frame menu is not touched.
    if (QAction* action = accountMenuAction(command))
        action->setEnabled(enabled);
    if (QAction* action = toolbarAction(command))
        action->setEnabled(enabled);
}

void CorvaneFrame::checkCommand(int command, bool checked) {
    if (QAction* action = accountMenuAction(command)) {
        // An item becomes checkable the first time it is checked. Toolbar buttons get no check
        // state.
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

void CorvaneFrame::setStatusText(int part, const std::string& text) {
    // A part outside 0 to 2 is ignored, just as statusText returns an empty string for it.
    if (part >= 0 && part < 3)
        m_status[part]->setText(FromAnsi(text));
}

QString CorvaneFrame::statusText(int part) const {
    return part >= 0 && part < 3 ? m_status[part]->text() : QString();
}

AccountWindow* CorvaneFrame::activeAccountWindow() const {
    // The current window stays current while another program has the focus.
    QMdiSubWindow* sub = m_mdi->currentSubWindow();
    // Null when there is no current sub-window or when its widget is not an AccountWindow.
    return sub ? qobject_cast<AccountWindow*>(sub->widget()) : nullptr;
}

QList<AccountWindow*> CorvaneFrame::accountWindows() const {
    QList<AccountWindow*> windows;
    // Sub-windows whose widget is not an AccountWindow are left out. The order is the MDI area's
    // default list order.
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (auto* window = qobject_cast<AccountWindow*>(sub->widget()))
            windows << window;
    return windows;
}

void CorvaneFrame::onSubWindowActivated(QMdiSubWindow* sub) {
    // The program losing the focus to another one is no change of account window.
    if (!sub && m_mdi->currentSubWindow())
        return;
    AccountWindow* window = sub ? qobject_cast<AccountWindow*>(sub->widget()) : nullptr;
    // The previous window is told it was deactivated only when a different window, or none, takes
    // its place. Activating the same window again only calls activated.
    if (m_lastActive && m_lastActive != window)
        m_lastActive->deactivated();
    m_lastActive = window;
    if (window) {
        useMenu(true);
        window->activated();
    } else {
        useMenu(false);
        noAccountActive();
    }
}

// Resets the menus, toolbar and status bar to their state when no account window is active.
void CorvaneFrame::noAccountActive() {
    setCommandState(CommandGroup::AccountCommandsOff);
    setCommandState(CommandGroup::SelectionCommandsOff);
    enableCommand(CmdPaste, false);
    setStatusText(0, "Ready");
    setStatusText(1, "");
    setStatusText(2, "");
}

void CorvaneFrame::onCommand(int command) {
    // Any command not listed here goes to the current account window. With no account window
    // current, it is dropped.
    switch (command) {
    case CmdTile:
        m_mdi->tileSubWindows();
        return;
    case CmdCascade:
        cascade();
        return;
    case CmdArrangeIcons:
        // Minimised windows line up along the bottom of the area.
        for (QMdiSubWindow* sub : m_mdi->subWindowList())
            if (sub->isMinimized())
                sub->showMinimized();
        return;
    case CmdCloseAll:
        closeAll();
        return;
    case CmdClose:
        if (QMdiSubWindow* sub = m_mdi->currentSubWindow()) {
            auto* window = qobject_cast<AccountWindow*>(sub->widget());
            // A sub-window without an AccountWindow closes without asking. If queryClose returns
            // false, the window stays open.
            if (!window || window->queryClose())
                delete sub;
        }
        return;
    case CmdPrinterSettings:
        RunPrintSettingsDialog(this, m_host, m_program.settings);
        return;
    case CmdMainPageSettings: {
        // The dialog runs its own event loop, during which the account window may close. The
        // QPointer goes null then, and no redisplay is sent.
        QPointer<AccountWindow> active = activeAccountWindow();
        RunMainWindowSettingsDialog(this, m_host, m_program.settings);
        if (active)
            active->onCommand(CmdRedisplay);
        return;
    }
    case CmdSetReminders:
        RunRemindersDialog(this, m_host, m_program.reminders, RemindersMode::List);
        return;
    case CmdTransactionDefaults:
        RunTransactionSettingsDialog(this, m_host, m_program.settings);
        return;
    case CmdVersionSettings:
        RunVersionSettingsDialog(this, m_host, m_program.configDirectory, m_program.versions);
        return;
    case CmdCalculator:
    case CmdCalendar:
        runTool(command);
        return;
    case CmdRecent1:
    case CmdRecent2:
    case CmdRecent3:
        // CmdRecent1 to CmdRecent3 become positions 1 to 3 in the recent list.
        openRecent(command - CmdRecent1 + 1);
        return;
    case CmdHelp:
        m_host.helpContents();
        return;
    case CmdAbout:
        RunAboutBox(this, m_accountMenuInUse);
        return;
    case CmdNew:
        fileNew();
        return;
    case CmdOpen:
        fileOpen();
        return;
    case CmdExit:
        // Exit goes through close(), so closeEvent asks about every account before the program
        // ends.
        close();
        return;
    default:
        if (AccountWindow* window = activeAccountWindow())
            window->onCommand(command);
        return;
    }
}

void CorvaneFrame::runTool(int command) {
    // The reference selects which member pointer this call reads and resets. That member is still
    // valid when the finished lambda runs later.
    QPointer<QWidget>& tool = command == CmdCalendar ? m_calendar : m_calculator;
    // A second request for an open tool only brings the existing window to the front.
    if (tool) {
        tool->raise();
        tool->activateWindow();
        return;
    }
    // A modeless window of its own beside the accounts; it closes itself when it ends, and
    // its pointer going null is the "closed" flag.
    QDialog* dialog = command == CmdCalendar
                          ? static_cast<QDialog*>(new CalendarDialog(m_host, this))
                          : new CalcDialog(m_host, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [&tool] { tool = nullptr; });
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    tool = dialog;
    PlaceBesideFrame(dialog, this, command == CmdCalendar);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void CorvaneFrame::fileNew() {
    // A new account has no place in the recent list. The callback lets the dialog check whether a
    // chosen path is already open in a window.
    m_program.openRequest.recentIndex = 0;
    std::optional<NewAccountResult> result = RunNewAccountDialog(
        this, m_host, m_program.configDirectory,
        [this](const std::string& path) { return accountWindowFor(path) != nullptr; });
    // If PrepareNewRequest returns false, no window is created.
    if (!PrepareNewRequest(m_program.openRequest, result))
        return;
    createAccountWindow();
}

void CorvaneFrame::fileOpen() {
    if (!PrepareOpenRequest(m_program.openRequest, m_host))
        return;
    // A file that is already open gets its existing window brought forward instead of a second
    // window.
    if (activateOpenAccount())
        return;
    createAccountWindow();
}

bool CorvaneFrame::activateOpenAccount() {
    AccountOpenRequest& request = m_program.openRequest;
    AccountWindow* window = accountWindowFor(request.path.str());
    if (!window)
        return false;
    // One account, one window: a second one would save over the first one's work.
    request.openExisting = false;
    // addSubWindow made the sub-window the AccountWindow's parent. The cast is checked anyway, and
    // without a sub-window only true is returned.
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (sub) {
        if (sub->isMinimized())
            sub->showNormal();
        m_mdi->setActiveSubWindow(sub);
        sub->raise();
    }
    return true;
}

AccountWindow* CorvaneFrame::accountWindowFor(const std::string& path,
                                              const AccountState* except) const {
    // An empty path matches nothing, and windows for accounts with no path yet are skipped. The
    // first match in list order wins.
    if (path.empty())
        return nullptr;
    for (AccountWindow* window : accountWindows()) {
        const AccountState& state = window->state();
        if (&state != except && !state.path.empty() && SameAccountFile(state.path.str(), path))
            return window;
    }
    return nullptr;
}

bool CorvaneFrame::accountOpenElsewhere(const std::string& path, const AccountState* self) {
    return accountWindowFor(path, self) != nullptr;
}

void CorvaneFrame::openVersion(const std::string& path, const std::string& title) {
    AccountOpenRequest& request = m_program.openRequest;
    // Paths longer than kAccountPathLimit are refused with a message, and no window is created.
    if (path.size() > kAccountPathLimit) {
        m_host.messageBox("The full path of this version is too long for Corvane to open it.  "
                          "Use Save a Copy As... to keep it under a shorter name.",
                          "File Name Error");
        return;
    }
    // A version opens straight into a new window and does not go through activateOpenAccount.
    request.openExisting = true;
    request.version = true;
    request.path = path;
    request.title = title;
    request.recentIndex = 0;
    createAccountWindow();
}

int CorvaneFrame::cascadeStep() const {
    QStyleOptionTitleBar option;
    option.initFrom(m_mdi);
    // The cascade offset is the style's title-bar height, at least 16 pixels: a reported 12 gives
    // 16, and 22 gives 22.
    return std::max(16, m_mdi->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, m_mdi));
}

void CorvaneFrame::cascade() {
    QList<QMdiSubWindow*> windows;
    // Stacking order runs from bottom to top. Minimised windows keep their place and are not
    // cascaded.
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::StackingOrder))
        if (!sub->isMinimized())
            windows << sub;
    const QSize area = m_mdi->viewport()->size();
    const std::vector<WindowBox> boxes =
        CascadeBoxes(area.width(), area.height(), cascadeStep(), static_cast<int>(windows.size()));
    QMdiSubWindow* active = m_mdi->currentSubWindow();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = windows[i];
        // A maximised window is restored first, because setGeometry would not change a window that
        // is shown maximised.
        if (sub->isMaximized())
            sub->showNormal();
        const WindowBox& box = boxes[static_cast<std::size_t>(i)];
        sub->setGeometry(box.x, box.y, box.width, box.height);
        // Raising each window in order keeps the cascade's stacking, and the last box ends up on
        // top.
        sub->raise();
    }
    // The window that was current before is raised and activated again, so the cascade does not
    // change which account is active.
    if (active && !active->isMinimized()) {
        active->raise();
        m_mdi->setActiveSubWindow(active);
    }
}

void CorvaneFrame::openRecent(int k) {
    // k is a position from 1 to 3. If the request cannot be prepared, nothing opens.
    if (!PrepareRecentRequest(m_program.openRequest, m_program.recentFiles, k))
        return;
    fileOpen();
}

void CorvaneFrame::openNamedFile(const FileChoice& file) {
    if (PrepareNamedRequest(m_program.openRequest, file, m_host))
        fileOpen();
}

void CorvaneFrame::createAccountWindow() {
    // The window receives the frame as its FrameContext. create() decides whether it opened
    // anything.
    auto* window = new AccountWindow(*this);
    QMdiSubWindow* sub = m_mdi->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(SharpIcon(QStringLiteral(":/check_icon.xpm")));
    // A window whose file could not be read closes itself at once, and the menus go back to
    // what the window underneath (or none) allows.
    if (!window->create()) {
        // Deleting the sub-window here leaves the menus as the failed window left them, so they
        // are set again from whichever window is now current.
        delete sub;
        if (AccountWindow* active = activeAccountWindow())
            active->activated();
        else
            noAccountActive();
        return;
    }
    // Room for the register without covering the area, wholly visible, cascaded from the
    // others.
    std::vector<WindowBox> others;
    int top = -1;
    // Minimised and maximised windows are left out of the placement list. top is the index of the
    // current window within that list.
    for (QMdiSubWindow* other : m_mdi->subWindowList(QMdiArea::StackingOrder)) {
        if (other == sub || other->isMinimized() || other->isMaximized())
            continue;
        if (other == m_mdi->currentSubWindow())
            top = static_cast<int>(others.size());
        const QRect g = other->geometry();
        others.push_back(WindowBox{g.x(), g.y(), g.width(), g.height()});
    }
    // With no current window among them, the last one in stacking order, which is the topmost, is
    // the one cascaded from. Three others give top = 2.
    if (top < 0 && !others.empty())
        top = static_cast<int>(others.size()) - 1;
    const QSize area = m_mdi->viewport()->size();
    const WindowBox box = NewWindowBox(area.width(), area.height(), cascadeStep(), others, top);
    sub->setGeometry(box.x, box.y, box.width, box.height);
    sub->show();
    m_mdi->setActiveSubWindow(sub);
    // started() runs only after the sub-window is shown and active.
    window->started();
}

bool CorvaneFrame::closeAll() {
    // Front to back, as the windows are stacked: the active one is asked first.
    QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
    std::reverse(windows.begin(), windows.end());
    for (QMdiSubWindow* sub : windows) {
        if (sub->isMinimized())
            sub->showNormal();
        auto* window = qobject_cast<AccountWindow*>(sub->widget());
        // On the first refusal the windows already closed stay closed, and the rest stay open.
        if (window && !window->queryClose())
            return false;
        delete sub;
    }
    return true;
}

bool CorvaneFrame::commitSession(bool mayAsk) {
    // With no leave to ask, each window's unsaved changes go to recovery files. m_sessionKept then
    // tells closeEvent to keep them again without asking.
    if (!mayAsk) {
        for (AccountWindow* window : accountWindows())
            KeepUnsavedChanges(window->state(), m_program.configDirectory);
        SaveProgramFiles(m_program);
        // The session ends without a word from here: the close that follows asks nothing.
        m_sessionKept = true;
        return true;
    }
    // Leave to ask makes this behave like Exit. A refusal returns false, and nothing is written.
    if (!closeAll())
        return false;
    SaveProgramFiles(m_program);
    return true;
}

void CorvaneFrame::endBySignal() {
    // A second signal during the ending does nothing.
    if (m_ending)
        return;
    // m_ending is checked by the start-up sequence after each step that can run a nested event
    // loop, so that no further step starts.
    m_ending = true;
    for (AccountWindow* window : accountWindows()) {
        KeepUnsavedChanges(window->state(), m_program.configDirectory);
        // Nothing of this copy writes the account any more: it is free for the next one.
        window->state().guard.lock.release();
        window->state().modified = 0;
    }
    SaveProgramFiles(m_program);
    // Tests can pass their own endProgram, so that ending does not exit their event loop.
    m_host.helpQuit();
    // Every event loop ends, the dialogs' too: whatever was open returns as cancelled.
    if (m_options.endProgram)
        m_options.endProgram();
    else
        QCoreApplication::exit(0);
}

void CorvaneFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show schedules the start-up sequence. The zero timer runs it from the event
    // loop after the window is on screen, not inside showEvent.
    if (m_firstShow) {
        m_firstShow = false;
        if (m_options.runStartupSequence)
            QTimer::singleShot(0, this, &CorvaneFrame::runStartupSequence);
    }
}

void CorvaneFrame::tellAboutRecoveriesKeptApart() {
    for (const auto& [recovery, account] : RecoveriesKeptApart(m_program.configDirectory)) {
        // The name is the part after the last slash: "/data/books.cvn" gives "books.cvn". A path
        // with no slash is kept whole, because npos + 1 wraps to 0.
        const std::string name = account.substr(account.rfind('/') + 1);
        if (m_host.messageBox("When Corvane was last ended, the unsaved changes to " +
                                  FileNameToAnsi(account) +
                                  " could not be kept beside the account, so they were kept in "
                                  "Corvane's data folder, in " +
                                  FileNameToAnsi(recovery) + ".\n\nOpen " + FileNameToAnsi(name) +
                                  " now to see them?",
                              "Recover Changes", MessageButtons::YesNo,
                              MessageIcon::Question) == MessageAnswer::Yes)
            openNamedFile(FileChoice{account, name});
        // Stops offering once a signal has ended the program, whether during the message or during
        // the open.
        if (m_ending)
            return;
    }
}

void CorvaneFrame::runStartupSequence() {
    tellAboutRecoveriesKeptApart();
    if (m_ending)
        return;
    if (!m_filesToOpen.empty()) {
        // Started to open files (a double click in a file manager): they open at once, with the
        // splash beside them while they do; then the reminders that are due.
        QPointer<QDialog> splash = ShowSplash(this, m_options.splashMilliseconds);
        // std::exchange empties the list before opening, so a second run does not open the same
        // files again.
        for (const FileChoice& file : std::exchange(m_filesToOpen, {})) {
            openNamedFile(file);
            if (m_ending)
                return;
        }
        // The splash may already have closed by itself, in which case the QPointer is null.
        if (splash)
            splash->close();
        LoadProgramReminders(m_program);
        ShowDueReminders(this, m_host, m_program.reminders);
        return;
    }
    RunSplash(this, m_options.splashMilliseconds);
    if (m_ending)
        return;
    LoadProgramReminders(m_program);
    ShowDueReminders(this, m_host, m_program.reminders);
    if (m_ending)
        return;
    // The offer to reopen is made only when the recent list has at least one file. Yes goes
    // through CmdRecent1, just like the first recent item.
    if (m_program.recentFiles.count() > 0 &&
        m_host.messageBox("Would you like to open the last file on which you were working?",
                          "Corvane 95", MessageButtons::YesNo) == MessageAnswer::Yes)
        onCommand(CmdRecent1);
}

void CorvaneFrame::closeEvent(QCloseEvent* event) {
    if (m_sessionKept) {
        // A logout that allows no question: whatever changed since the changes were kept goes
        // to the same recovery files, and nothing is asked.
        for (AccountWindow* window : accountWindows()) {
            // A window counts as unmodified only when its changes were actually kept. Otherwise
            // closeAll may still ask about it.
            if (KeepUnsavedChanges(window->state(), m_program.configDirectory))
                window->state().modified = 0;
        }
    }
    // If any account refuses to close, the event is ignored and the frame stays open with the
    // remaining windows.
    if (!closeAll()) {
        event->ignore();
        return;
    }
    // Another copy in this folder may have written them since: only this copy's changes go in.
    SaveProgramFiles(m_program);
    // The tools are separate top-level windows, so they are closed here and do not stay behind.
    for (QWidget* tool : {m_calendar.data(), m_calculator.data()})
        if (tool)
            tool->close();
    m_host.helpQuit();
    event->accept();
}

} // namespace corvane
