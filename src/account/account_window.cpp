#include "account/account_window.h"

#include "model/password_dialog.h"
#include "platform/host.h"
#include "platform/qt_text.h"
#include "shell/commands.h"
#include "shell/frame_context.h"
#include "shell/program.h"

#include <QCloseEvent>
#include <QPainter>

namespace corvane {

AccountWindow::AccountWindow(FrameContext& frame, QWidget* parent)
    : QWidget(parent), m_frame(frame) {
    setObjectName(QStringLiteral("Corvane95"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setMinimumSize(200, 120);
}

bool AccountWindow::create() {
    Program& program = m_frame.program();
    AccountOpenRequest& request = program.openRequest;
    m_isNew = !request.openExisting;
    OpenOutcome outcome = OpenAccount(m_state, request, m_frame.host(), program.configDirectory,
                                      program.recentFiles, [this](const std::string& stored) {
                                          return RunPasswordPrompt(this, m_frame.host(), stored);
                                      });
    m_frame.recentFilesChanged();
    m_frame.setCommandState(CommandGroup::AccountCommandsOn);
    if (outcome == OpenOutcome::Failed)
        return false;
    updateTitle();
    m_frame.enableCommand(CmdPurge, true);
    m_frame.enableCommand(CmdUndoPurge, false);
    m_frame.enableCommand(CmdUndo, false);
    m_created = true;
    return true;
}

void AccountWindow::started() {
    if (m_isNew)
        onCommand(CmdAddEntries);
}

void AccountWindow::updateTitle() {
    setWindowTitle(FromAnsi(ShownName(m_state)));
}

void AccountWindow::checkSortMode() {
    for (int id = CmdSortByCheckNumber; id <= CmdSortByComments; ++id)
        m_frame.checkCommand(id, id == m_state.sortMode);
}

void AccountWindow::writeStatus() {
    static const std::pair<int, const char*> names[] = {
        {SortChronological, "Sorted Chronologically"},
        {SortReverseChronological, "Sorted Reverse Chronologically"},
        {SortLowToHigh, "Sorted Low to High"},
        {SortHighToLow, "Sorted High to Low"},
        {SortByCheckNumber, "Sorted by Check Number"},
        {SortByType, "Sorted by Type"},
        {SortByComments, "Sorted by Comments"},
    };
    for (const auto& [mode, name] : names)
        if (mode == m_state.sortMode)
            m_frame.setStatusText(0, name);
    int uncleared = 0;
    Cents cleared = m_state.startingBalance;
    for (std::int32_t p = 1; p <= m_state.entries.count(); ++p) {
        Entry e = m_state.entries.Get(p);
        if (!e.cleared)
            ++uncleared;
        else
            cleared = AddCents(cleared, EntryEffect(e));
    }
    m_frame.setStatusText(1, std::to_string(m_state.entries.count()) + " Transactions/" +
                                 std::to_string(uncleared) + " Uncleared");
    m_frame.setStatusText(
        2, m_state.sortMode == SortChronological ? "Cleared: " + FormatMoney(cleared) : "");
}

void AccountWindow::activated() {
    m_frame.setCommandState(CommandGroup::AccountCommandsOn);
    checkSortMode();
    m_frame.setCommandState(m_state.selection.count() == 0 ? CommandGroup::SelectionCommandsOff
                                                           : CommandGroup::SelectionCommandsOn);
    m_frame.enableCommand(CmdUndoPurge, m_state.purgeList.count() > 0);
    m_frame.enableCommand(CmdUndo, m_state.undoList.count() > 0);
    writeStatus();
}

void AccountWindow::deactivated() {
    m_frame.setCommandState(CommandGroup::AccountCommandsOff);
    m_frame.setCommandState(CommandGroup::SelectionCommandsOff);
    m_frame.enableCommand(CmdPaste, false);
    m_frame.setStatusText(0, "Ready");
    m_frame.setStatusText(1, "");
    m_frame.setStatusText(2, "");
}

void AccountWindow::onCommand(int command) {
    Host& host = m_frame.host();
    switch (command) {
    case CmdSave:
        SaveAccount(m_state, host);
        return;
    case CmdSaveAs:
        if (SaveAccountAs(m_state, host, m_frame.program().recentFiles)) {
            updateTitle();
            m_frame.recentFilesChanged();
        }
        return;
    case CmdPassword:
        ChangeAccountPassword(m_state, [&](std::string& password, int flag) {
            return RunFilePasswordDialog(this, host, password, flag);
        });
        return;
    case CmdSortByCheckNumber:
    case CmdSortHighToLow:
    case CmdSortLowToHigh:
    case CmdSortChronological:
    case CmdSortReverseChronological:
    case CmdSortByType:
    case CmdSortByComments:
        SortAccount(m_state, command);
        checkSortMode();
        writeStatus();
        update();
        return;
    case CmdRedisplay:
        update();
        return;
    default:
        // Commands of the register and its dialogs are not part of this window yet.
        return;
    }
}

bool AccountWindow::queryClose() {
    return QueryCloseAccount(m_state, m_frame.host());
}

void AccountWindow::closeEvent(QCloseEvent* event) {
    if (m_created && !queryClose())
        event->ignore();
    else
        event->accept();
}

void AccountWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

} // namespace corvane
