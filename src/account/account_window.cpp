/*
 * Shows one account's register as a Qt widget: a RegisterView child paints the rows and passes
 * mouse, key and wheel input back to AccountWindow, and two scroll bars only report requests. All
 * account data lives in m_state; input becomes ScrollVertically/ScrollHorizontally calls,
 * selection toggles or commands, and setBars then puts the bars back to match the state. create
 * must succeed before any layout work runs, because m_created gates resizing and lazy
 * re-measuring. Commands arrive through onCommand; editing commands return an EditRefresh, and
 * applyRefresh turns it into a full relayout or a repaint, then refreshes command states and
 * clamps the scroll position. refreshLayout measures the table on a cached measuring canvas and
 * writes column widths into the program's shared registerWidths, which every account window
 * measures against.
 */
#include "account/account_window.h"

#include "account/audit_command.h"
#include "account/editing.h"
#include "account/password_dialog.h"
#include "account/print_box_dialog.h"
#include "account/purge_dialog.h"
#include "account/qt_register_accessible.h"
#include "account/reconcile_command.h"
#include "account/recovery_file.h"
#include "account/starting_balance_dialog.h"
#include "account/statement_import.h"
#include "account/version_restore.h"
#include "account/versions_dialog.h"
#include "audit/audit_dialog.h"
#include "entry/entry_dialog.h"
#include "export/export_command.h"
#include "graph/graph_dialog.h"
#include "platform/ansi_text.h"
#include "platform/host.h"
#include "platform/qt_canvas.h"
#include "platform/qt_host.h"
#include "platform/qt_resources.h"
#include "platform/qt_text.h"
#include "program/commands.h"
#include "program/frame_context.h"
#include "program/menus.h"
#include "program/program.h"
#include "reconcile/reconcile_dialog.h"
#include "reconcile/reconcile_start_dialog.h"
#include "report/report_dialog.h"
#include "statement/import_preview_dialog.h"
#include "statement/import_preview_form.h"
#include "statement/statement_load_dialog.h"
#include "tools/what_if_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>

namespace corvane {

namespace {

// Maps a Qt slider action to the register's own scroll request. Any action not listed becomes
// EndScroll, SliderNoAction included, although the bar handler filters that one out before
// calling.
ScrollRequest RequestFor(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return ScrollRequest::LineBack;
    case QAbstractSlider::SliderSingleStepAdd:
        return ScrollRequest::LineForward;
    case QAbstractSlider::SliderPageStepSub:
        return ScrollRequest::PageBack;
    case QAbstractSlider::SliderPageStepAdd:
        return ScrollRequest::PageForward;
    case QAbstractSlider::SliderMove:
        return ScrollRequest::ThumbTrack;
    case QAbstractSlider::SliderToMinimum:
        return ScrollRequest::ToStart;
    case QAbstractSlider::SliderToMaximum:
        return ScrollRequest::ToEnd;
    default:
        return ScrollRequest::EndScroll;
    }
}

// Used as the title of the open-file dialog in importStatement.
constexpr const char* kImportCaption = "Import Statement";

} // namespace

// The view takes grid cell (0,0), the vertical bar sits to its right and the horizontal bar below
// it. The focus proxy sends focus given to the window on to the register view.
AccountWindow::AccountWindow(FrameContext& frame, QWidget* parent)
    : QWidget(parent), m_frame(frame) {
    setObjectName(QStringLiteral("Corvane95"));
    setWindowIcon(SharpIcon(QStringLiteral(":/check_icon.xpm")));
    m_view = new RegisterView(*this);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 0, 0);
    layout->addWidget(m_vBar, 0, 1);
    layout->addWidget(m_hBar, 1, 0);
    setFocusProxy(m_view);

    // The bars only report requests; the window moves the view and sets them back.
    for (QScrollBar* bar : {m_vBar, m_hBar}) {
        // Tracking keeps the bar's value following the thumb while it is dragged, so SliderMove
        // requests come during the drag and not only at release.
        bar->setTracking(true);
        connect(bar, &QScrollBar::actionTriggered, this, [this, bar](int action) {
            // m_settingBars is true only while setBars writes ranges and values, so the bars' own
            // updates are never taken as new user requests.
            if (action == QAbstractSlider::SliderNoAction || m_settingBars)
                return;
            ScrollRequest request = RequestFor(action);
            // The thumb position is passed along with every request; the scroll routines decide
            // which requests use it.
            int thumb = bar->sliderPosition();
            if (bar == m_vBar)
                scrollVertically(request, thumb);
            else
                scrollHorizontally(request, thumb);
            // The slider already moved itself; put it where the state says.
            QTimer::singleShot(0, this, [this] { setBars(); });
        });
    }

    // Row height and character width come from the view's font and are clamped to at least 1,
    // because later code divides pointer and view coordinates by m_rowHeight.
    QFontMetrics metrics(m_view->font());
    m_rowHeight = std::max(1, metrics.height());
    m_charWidth = std::max(1, measuringCanvas().widestChar());
    // While a drag holds the pointer outside the rows, edgeScroll runs every 40 ms and moves one
    // line per tick, which is 25 lines a second.
    m_edgeTimer.setInterval(40);
    connect(&m_edgeTimer, &QTimer::timeout, this, &AccountWindow::edgeScroll);
    // Initial size only; the frame may resize the window later.
    resize(640, 360);
}

// Opens the account that program.openRequest describes into m_state and returns false on failure
// or cancel. The recent-files list and the account command group are updated before that return,
// so they change even when nothing opened.
bool AccountWindow::create() {
    Program& program = m_frame.program();
    AccountOpenRequest& request = program.openRequest;
    m_isNew = !request.openExisting;
    // A file this size takes a second or more to read, sort and lay out: the busy pointer, and
    // for several seconds' worth the progress window; neither while the password is asked.
    std::unique_ptr<BusyIndicator> busy;
    // Only existing files get a busy indicator. At kBusyFileBytes or more it shows the pointer; at
    // kProgressFileBytes or more it also asks for the progress window.
    auto startBusy = [&] {
        if (!request.openExisting)
            return;
        const qint64 size = QFileInfo(PathForDisplay(request.path.view())).size();
        if (size >= kBusyFileBytes)
            busy = m_frame.host().busy("Opening " + FileNameToAnsi(request.title.view()) + "...",
                                       size >= kProgressFileBytes);
    };
    startBusy();
    // Each password prompt first drops the busy indicator so the dialog is not covered by it, and
    // starts it again only when the prompt returns nonzero.
    const PasswordPrompt prompt = [&](const std::string& stored) {
        busy.reset();
        int typed = RunPasswordPrompt(this, m_frame.host(), stored);
        if (typed)
            startBusy();
        return typed;
    };
    // Points the state at the program's version settings before OpenAccount fills m_state.
    m_state.versionSettings = &program.versions;
    const UnlockPrompt unlock = [&](const PasswordCheck& check) {
        busy.reset();
        int opened = RunUnlockPrompt(this, m_frame.host(), check);
        if (opened)
            startBusy();
        return opened;
    };
    // prompt and unlock capture busy by reference, so OpenAccount can switch the indicator off and
    // on through them while it reads.
    OpenOutcome outcome = OpenAccount(m_state, request, m_frame.host(), program.configDirectory,
                                      program.recentFiles, prompt, unlock);
    // Changes kept when the program was last ended from outside: offered before the register
    // is laid out, as they replace what was read.
    if (outcome == OpenOutcome::Opened && !m_state.guard.readOnly &&
        !RecoveryFilesOf(m_state.path.str(), program.configDirectory).empty()) {
        busy.reset();
        OfferRecovery(m_state, m_frame.host(), prompt, program.configDirectory, unlock);
    }
    // On Failed the indicator goes here, before the frame updates; on the other outcomes it lasts
    // until create returns.
    if (outcome == OpenOutcome::Failed)
        busy.reset();
    // Runs whatever the outcome, so a failed open still refreshes the recent list and turns the
    // account commands on.
    m_frame.recentFilesChanged();
    m_frame.setCommandState(CommandGroup::AccountCommandsOn);
    if (outcome == OpenOutcome::Failed || outcome == OpenOutcome::Cancelled)
        return false;
    updateTitle();
    updateCommands();
    m_created = true;
    // The keyboard's current entry starts at the first entry; the entry count is passed along for
    // the cursor to bound against.
    m_cursor.setCurrent(1, m_state.entries.count());
    if (busy)
        busy->progress(2, 3); // read, sorted and measured; the window is left
    // The layout is built only after m_created is set, so the resize and measuring guards let it
    // through from here on.
    refreshLayout();
    scrollVertically(ScrollRequest::ToStart);
    scrollHorizontally(ScrollRequest::ToStart);
    return true;
}

// A new account opens straight into the Add Entries dialog; m_isNew is set in create from
// openRequest.openExisting.
void AccountWindow::started() {
    if (m_isNew)
        onCommand(CmdAddEntries);
}

// Returns no indicator below kBusyEntries entries. Callers keep the pointer alive for the length
// of the work, and resetting or destroying it ends the indicator.
std::unique_ptr<BusyIndicator> AccountWindow::busyIfLarge() {
    if (m_state.entries.count() < kBusyEntries)
        return nullptr;
    return m_frame.host().busy(std::string(), false);
}

// Builds the caption from the shown file name. A recovered copy is marked in place of read-only,
// never both, and the reconciled text is appended only when it is not empty.
void AccountWindow::updateTitle() {
    QString title = PathForDisplay(ShownName(m_state));
    if (m_state.recoveredCopy)
        title += QStringLiteral(" [Recovered Copy]");
    else if (m_state.guard.readOnly)
        title += QStringLiteral(" [Read-Only]");
    // How far the account agrees with the bank, on every window, however narrow the frame.
    if (std::string reconciled = ReconciledText(m_state); !reconciled.empty())
        title += QStringLiteral(" - ") + FromAnsi(reconciled);
    setWindowTitle(title);
}

// Collects the enabled state of each command. updateCommands applies the list in order, so when a
// command id appears twice the later entry is the one left standing.
std::vector<AccountWindow::CommandState> AccountWindow::commandStates() const {
    std::vector<CommandState> states;
    for (int id : CommandGroupMembers(CommandGroup::AccountCommandsOn).menuItems)
        states.push_back({id, id != CmdSave || !m_state.guard.readOnly}); // read-only: Save As
    // Every command in the selection group needs at least one selected entry.
    const bool selected = m_state.selection.count() > 0;
    for (int id : CommandGroupMembers(CommandGroup::SelectionCommandsOn).menuItems)
        states.push_back({id, selected});
    states.push_back({CmdPurge, true});
    states.push_back({CmdUndoPurge, m_state.purgeList.count() > 0});
    states.push_back({CmdUndo, CanUndo(m_state)});
    // Paste follows the clipboard (updatePaste): asking it may wait on another program, so it
    // is asked only when the clipboard or the window changes, not after every click.
    return states;
}

void AccountWindow::updateCommands() {
    for (const CommandState& c : commandStates())
        m_frame.enableCommand(c.command, c.enabled);
    // Treats the sort command ids as a contiguous range and checks the one equal to sortMode;
    // SortAccount receives the command id, so sortMode is compared against these ids.
    for (int id = CmdSortByCheckNumber; id <= CmdSortByComments; ++id)
        m_frame.checkCommand(id, id == m_state.sortMode);
}

// Goes through registerTable(), which may re-measure first, so the summary is current.
void AccountWindow::writeStatus() {
    writeStatusParts(StatusTexts(m_state.sortMode, registerTable().summary()));
}

// Writes the three status panes, indexed 0 to 2.
void AccountWindow::writeStatusParts(const std::array<std::string, 3>& parts) {
    for (int i = 0; i < 3; ++i)
        m_frame.setStatusText(i, parts[static_cast<std::size_t>(i)]);
}

// The positions tell the accessibility layer which entries changed; callers that pass none report
// a change without naming entries.
void AccountWindow::selectionChanged(const std::vector<std::int32_t>& positions) {
    updateCommands();
    m_view->update();
    register_accessibility::SelectionChanged(m_view, positions);
}

// After entries change, the current position is kept if there is one and becomes 1 when there was
// none (0), then bounded by the new count.
void AccountWindow::contentsChanged() {
    // Positions name other entries now: a range being selected ends, the current entry stays
    // at its place in the list.
    const std::int32_t count = m_state.entries.count();
    // Example: with current 0 and 12 entries, setCurrent receives 1 and 12.
    m_cursor.setCurrent(m_cursor.current() > 0 ? m_cursor.current() : 1, count);
    register_accessibility::ContentsChanged(m_view);
}

// Positions are 1-based; anything outside 1..count reads as not selected rather than touching the
// list.
bool AccountWindow::entrySelected(std::int32_t position) {
    return position >= 1 && position <= m_state.entries.count() &&
           m_state.entries.Get(position).selected != 0;
}

void AccountWindow::setEntrySelected(std::int32_t position, bool selected) {
    // ToggleSelected flips the flag, so it is called only when the wanted state differs; an
    // unchanged request causes no notification.
    if (position < 1 || position > m_state.entries.count() || entrySelected(position) == selected)
        return;
    ToggleSelected(m_state, position);
    selectionChanged({position});
}

void AccountWindow::updatePaste() {
    // Paste needs the program's clipboard format and an account with a path.
    m_frame.enableCommand(CmdPaste,
                          m_frame.host().clipboardHas(kClipFormatCorvane) && !m_state.path.empty());
}

// Gives the painter a snapshot of sizes, scroll offsets, band phase, sort mode and the shared
// column widths.
RegisterGeometry AccountWindow::geometry() const {
    const Program& program = m_frame.program();
    RegisterGeometry g;
    g.width = m_view->width();
    g.height = m_view->height();
    g.rowHeight = m_rowHeight;
    g.charWidth = m_charWidth;
    g.hPixelOffset = m_state.hPixelOffset;
    g.vPixelOffset = m_state.vPixelOffset;
    g.bandPhase = m_state.bandPhase;
    g.sortMode = m_state.sortMode;
    g.display = MakeDisplayChoice(program.settings.chronologicalDisplay);
    g.widths = program.registerWidths;
    return g;
}

HeadingStyle AccountWindow::headingStyle() const {
    HeadingStyle style;
    style.band = HeadingBandColour(m_frame.program().settings.headingColour);
    return style;
}

Canvas& AccountWindow::measuringCanvas() {
    // The measuring canvas is rebuilt whenever the view's font differs from the one it was made
    // with, so measurements always use the font the rows are painted in.
    if (!m_measuring || m_measuring->font != m_view->font()) {
        // The old canvas is destroyed before the new one is made.
        m_measuring.reset();
        m_measuring = std::make_unique<MeasuringCanvas>();
        m_measuring->font = m_view->font();
        m_measuring->painter.setFont(m_measuring->font);
    }
    return m_measuring->canvas;
}

// Brings the table up to date first, so callers never read a stale summary.
const RegisterTable& AccountWindow::registerTable() {
    measureIfStale();
    return m_table;
}

// The steps run in order: rebuild the table, fit the shared column widths to its summary, compute
// how far the columns overrun the view, record the widths measured, then set the bars from the new
// extent.
RegisterSummary AccountWindow::refreshLayout(bool withStatus, bool contents) {
    Program& program = m_frame.program();
    // A pass over a million entries takes a few hundredths of a second: no busy pointer.
    Canvas& canvas = measuringCanvas();
    m_table.update(canvas, m_state.entries, m_state.sortMode, m_state.startingBalance);
    const RegisterSummary& summary = m_table.summary();
    // ApplyWidths writes into program.registerWidths, which other account windows also draw with.
    ApplyWidths(canvas, program.registerWidths, m_charWidth, summary);
    // m_excessWidth is what the columns need beyond the view's width; the horizontal bar's range
    // comes from it.
    m_excessWidth = ExcessOf(program.registerWidths, m_view->width(), m_state.sortMode,
                             MakeDisplayChoice(program.settings.chronologicalDisplay));
    // The snapshot lets measureIfStale notice when another window has changed the shared widths
    // since this one measured.
    m_measuredWidths = program.registerWidths;
    setBars();
    if (withStatus)
        writeStatusParts(StatusTexts(m_state.sortMode, summary));
    m_view->update();
    if (contents)
        contentsChanged();
    return summary;
}

void AccountWindow::setBars() {
    m_settingBars = true;
    // Both maxima may come out negative when everything fits; the ranges below clamp them to 0.
    const int vMax = MaxVerticalPosition(m_state.entries.count(), m_view->height(), m_rowHeight);
    const int hMax = MaxHorizontalPosition(m_excessWidth);
    m_vBar->setRange(0, std::max(0, vMax));
    // A page is the whole rows that fit, for example 360 pixels at 18 per row gives 20; the
    // horizontal page step is a fixed 8.
    m_vBar->setPageStep(std::max(1, m_view->height() / m_rowHeight));
    m_vBar->setValue(m_state.vScrollPos);
    m_hBar->setRange(0, std::max(0, hMax));
    m_hBar->setPageStep(8);
    m_hBar->setValue(m_state.hScrollPos);
    m_settingBars = false;
}

void AccountWindow::scrollVertically(ScrollRequest request, int thumb) {
    const int vMax = MaxVerticalPosition(m_state.entries.count(), m_view->height(), m_rowHeight);
    // Bars and view are touched only when ScrollVertically reports a change (nonzero), so a
    // request at the limit costs nothing.
    if (ScrollVertically(m_state, request, thumb, vMax, m_view->height(), m_rowHeight) != 0) {
        setBars();
        m_view->update();
    }
}

void AccountWindow::scrollHorizontally(ScrollRequest request, int thumb) {
    if (ScrollHorizontally(m_state, request, thumb, MaxHorizontalPosition(m_excessWidth),
                           m_excessWidth) != 0) {
        setBars();
        m_view->update();
    }
}

void AccountWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_created)
        return;
    // When every entry fits, the view goes back to the top before relayout, so no rows stay
    // scrolled off above.
    if (MaxVerticalPosition(m_state.entries.count(), m_view->height(), m_rowHeight) < 1)
        scrollVertically(ScrollRequest::ToStart);
    // No status text and no contents notification: a resize changes neither the entries nor the
    // summary.
    refreshLayout(false, false);
    keepScrollInRange();
}

void AccountWindow::keepScrollInRange() {
    const int vMax = MaxVerticalPosition(m_state.entries.count(), m_view->height(), m_rowHeight);
    // Example: at vScrollPos 50, a taller view whose vMax is 30 sends ThumbTrack with 30; a
    // negative maximum gives 0.
    if (m_state.vScrollPos > std::max(0, vMax))
        scrollVertically(ScrollRequest::ThumbTrack, std::max(0, vMax));
    const int hMax = MaxHorizontalPosition(m_excessWidth);
    if (m_state.hScrollPos > std::max(0, hMax))
        scrollHorizontally(ScrollRequest::ThumbTrack, std::max(0, hMax));
}

void AccountWindow::wheelTurned(QPoint angleDelta, bool sideways) {
    int dx = angleDelta.x();
    int dy = angleDelta.y();
    if (sideways) {
        // With Shift, a wheel that only reports vertical movement still scrolls sideways: its y
        // delta becomes the x delta.
        dx = dx != 0 ? dx : dy;
        dy = 0;
    }
    // A notch of a common wheel is 120; finer wheels and touchpads add up to whole steps.
    const int unit = std::max(1, 120 / std::max(1, QApplication::wheelScrollLines()));
    // Deltas add up across events in m_wheelRest. With three wheel lines per notch, unit is 40, so
    // one 120 notch gives three line steps and a touchpad's 15-point deltas give a step every
    // third event.
    m_wheelRest += QPoint(dx, dy);
    // Positive y (wheel turned away from the user) moves back through the list. Horizontal turns
    // move by pages, not lines.
    while (m_wheelRest.y() >= unit) {
        m_wheelRest.ry() -= unit;
        scrollVertically(ScrollRequest::LineBack);
    }
    while (m_wheelRest.y() <= -unit) {
        m_wheelRest.ry() += unit;
        scrollVertically(ScrollRequest::LineForward);
    }
    while (m_wheelRest.x() >= unit) {
        m_wheelRest.rx() -= unit;
        scrollHorizontally(ScrollRequest::PageBack);
    }
    while (m_wheelRest.x() <= -unit) {
        m_wheelRest.rx() += unit;
        scrollHorizontally(ScrollRequest::PageForward);
    }
}

void AccountWindow::measureIfStale() {
    // After a change to the entries the table is made again. Otherwise an empty account's
    // measuring would reset the shared widths; it has no text that could run over, and
    // measuring it here would undo the other windows' widths at every paint.
    if (!m_created ||
        (!m_table.stale(m_state.entries, m_state.sortMode, m_state.startingBalance) &&
         (m_state.entries.count() == 0 || m_frame.program().registerWidths == m_measuredWidths)))
        return;
    // Reached when the entries, sort mode or starting balance changed since the table was built,
    // or when a non-empty account's shared widths no longer match what it measured.
    refreshLayout(false, false);
    keepScrollInRange();
}

// When the window becomes active it takes over the frame's menus and status bar, and re-measures
// in case other windows changed the shared widths meanwhile.
void AccountWindow::activated() {
    updateCommands();
    updatePaste();
    const RegisterSummary summary = refreshLayout(false, false);
    writeStatusParts(StatusTexts(m_state.sortMode, summary));
}

// Leaves the frame with no account or selection commands, no Paste, and "Ready" in the first pane.
void AccountWindow::deactivated() {
    m_frame.setCommandState(CommandGroup::AccountCommandsOff);
    m_frame.setCommandState(CommandGroup::SelectionCommandsOff);
    m_frame.enableCommand(CmdPaste, false);
    m_frame.setStatusText(0, "Ready");
    m_frame.setStatusText(1, "");
    m_frame.setStatusText(2, "");
}

void AccountWindow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    updatePaste();
}

void AccountWindow::onCommand(int command) {
    Host& host = m_frame.host();
    switch (command) {
    case CmdSave: {
        // The indicator lives until the end of this case, covering the whole save.
        std::unique_ptr<BusyIndicator> busy = busyIfLarge();
        SaveAccount(m_state, host);
        return;
    }
    case CmdSaveAs:
        // The callback reports whether the chosen path is open in another window; this window's
        // own state is passed so it is not counted.
        if (SaveAccountAs(m_state, host, m_frame.program().recentFiles,
                          [this](const std::string& path) {
                              return m_frame.accountOpenElsewhere(path, &m_state);
                          })) {
            updateTitle();
            updateCommands();
            m_frame.recentFilesChanged();
        }
        return;
    case CmdExport: {
        // The entries go out in the register's order.
        std::unique_ptr<BusyIndicator> busy;
        // The export switches the busy indicator on and off through the working flag, so it can
        // show only during the writing and not while its own dialogs are up.
        ExportAccount(host, ExportRequest{m_state.entries, m_state.startingBalance,
                                          m_state.path.str(), ShownName(m_state),
                                          [&](bool working) {
                                              if (working)
                                                  busy = busyIfLarge();
                                              else
                                                  busy.reset();
                                          },
                                          m_state.passwordProtected != 0});
        return;
    }
    case CmdPassword:
        // The dialog callback receives the current password, flag and encryption choice;
        // ChangeAccountProtection decides what to apply.
        ChangeAccountProtection(
            m_state, [&](const std::string& password, int flag, bool encrypted) {
                return RunFileProtectionDialog(this, host, password, flag, encrypted);
            });
        return;
    case CmdSelectAll:
        SelectAll(m_state);
        selectionChanged();
        return;
    case CmdUnselectAll:
        UnselectAll(m_state);
        selectionChanged();
        return;
    case CmdSortByCheckNumber:
    case CmdSortHighToLow:
    case CmdSortLowToHigh:
    case CmdSortChronological:
    case CmdSortReverseChronological:
    case CmdSortByType:
    case CmdSortByComments: {
        // Held through the sort and the relayout that follows it.
        std::unique_ptr<BusyIndicator> busy = busyIfLarge();
        SortAccount(m_state, command);
        updateCommands();
        refreshLayout();
        return;
    }
    case CmdRedisplay:
        // Re-measures and repaints without rewriting the status panes.
        refreshLayout(false);
        return;
    case CmdAudit: {
        Program& program = m_frame.program();
        // The audit dialog edits the entry list in place; whatever EditRefresh the audit returns
        // is applied before the selection is announced.
        applyRefresh(AuditAccount(m_state, [this, &host, &program](DLL<Entry>& entries) {
            return RunAuditDialog(this, host, program.settings, program.comments, entries);
        }));
        selectionChanged();
        return;
    }
    case CmdPrint: {
        // The progress object lives only for this call, on this window.
        QtPrintProgress progress(this);
        PrintAccount(m_state, host, progress, m_frame.program().settings,
                     m_frame.program().printWidths);
        return;
    }
    case CmdGraph: {
        // The graphs want the entries in date order; the register gets its own order back.
        SelectionMarks marks = MarkSelection(m_state);
        // The print callback builds its own progress object on the graph dialog that asks for the
        // page.
        RunGraphDialog(this, host, m_state.entries, m_state.startingBalance,
                       [this, &host](QWidget* owner, const GraphPageRoutine& drawPage) {
                           QtPrintProgress progress(owner);
                           return PrintGraph(host, progress, drawPage, ShownName(m_state));
                       });
        // The register's sort mode and the marks taken before the dialog bring back the order and
        // the selection.
        SortTheEntries(m_state.entries, m_state.sortMode);
        ResyncSelection(m_state, marks);
        refreshLayout(false);
        return;
    }
    case CmdReport:
        runReport();
        return;
    case CmdWhatIf:
        RunWhatIfDialog(this, host, m_state.startingBalance, m_state.entries,
                        m_frame.program().comments);
        return;
    case CmdImportStatement:
        importStatement();
        return;
    case CmdVersions:
        versions();
        return;
    default:
        // Anything not handled above goes to the editing commands. Reconcile can change the
        // reconciled text in the title and Undo can change the title too, so only those two
        // rewrite it.
        applyRefresh(runEditingCommand(command));
        // Other editing commands leave the title alone.
        if (command == CmdReconcile || command == CmdUndo)
            updateTitle();
        return;
    }
}

void AccountWindow::runReport() {
    Host& host = m_frame.host();
    // The report prints through the callback: with an empty pdfPath it goes to a printer,
    // otherwise to a PDF file at that path.
    ReportRequest request{
        m_state.entries, m_state.startingBalance, FileNameToAnsi(ShownName(m_state)),
        m_frame.program().configDirectory,
        [this, &host](QWidget* owner, const TablePages& pages, const std::string& pdfPath) {
            QtPrintProgress progress(owner);
            // Printer output goes through PrintReport's default job.
            if (pdfPath.empty())
                return PrintReport(host, progress, pages, ShownName(m_state));
            // The PDF printer is created at high resolution; PdfFormat sends output to the named
            // file instead of a device.
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QFile::decodeName(pdfPath.c_str()));
            // Months side by side want the page's long side.
            if (pages.columnCount() > 7)
                printer->setPageOrientation(QPageLayout::Landscape);
            // The job takes ownership of the printer; both are released when the callback returns.
            std::unique_ptr<PrintJob> job = MakeQtPrintJob(std::move(printer));
            return PrintReport(host, progress, pages, ShownName(m_state), job.get());
        }};
    // The dialog may return an entry to go to; no value, or a position outside 1..count, does
    // nothing.
    const std::optional<std::int32_t> chosen = RunReportDialog(this, host, request);
    if (!chosen || *chosen < 1 || *chosen > m_state.entries.count())
        return;
    // Go to Entry: that entry alone selected, and in view.
    UnselectAll(m_state);
    // Positions are 1-based and were checked against the count just above.
    ToggleSelected(m_state, *chosen);
    moveCurrentTo(*chosen);
    selectionChanged();
}

EditRefresh AccountWindow::runEditingCommand(int command) {
    Host& host = m_frame.host();
    Program& program = m_frame.program();
    // One entry dialog runner serves both Modify Entries and Add Entries.
    EntryDialogRunner entryDialog = [this, &host, &program](EntrySession& session) {
        return RunEntryDialog(this, host, program.settings, program.comments, session);
    };
    switch (command) {
    case CmdUndo:
        return UndoDelete(m_state, m_frame);
    case CmdCut:
        // Cut and Delete receive the keyboard's current position so they can place it after the
        // entries go.
        return CutSelected(m_state, m_frame, m_cursor.current());
    case CmdPaste:
        return PasteClipboard(m_state, m_frame);
    case CmdCopy:
        return CopySelected(m_state, m_frame);
    case CmdDelete:
        return DeleteSelected(m_state, m_frame, m_cursor.current());
    case CmdPurge:
        // The purge dialog runs first, and whatever it returns is handed to PurgeOldest.
        return PurgeOldest(m_state, m_frame, RunPurgeDialog(this, host, m_state.entries.count()));
    case CmdUndoPurge:
        return UndoPurge(m_state, m_frame);
    case CmdModifyEntries:
        return ModifyEntries(m_state, m_frame, entryDialog);
    case CmdAddEntries: {
        // Adding entries can make Undo or the selection commands apply, so commands are updated
        // here as well as in applyRefresh.
        EditRefresh refresh = AddEntries(m_state, entryDialog);
        updateCommands();
        return refresh;
    }
    case CmdStartBalance:
        return ChangeStartBalance(m_state,
                                  RunStartingBalanceDialog(this, host, m_state.startingBalance));
    case CmdToggleCleared:
        // Acts on m_contextPosition, which contextAt sets for a right click and the Space key sets
        // for the current entry.
        return ToggleClearedStatus(m_state, m_frame, m_contextPosition);
    case CmdReconcile:
        // The first callback runs the start dialog on a form and returns its result; the second
        // shows the reconcile dialog titled with the account's name.
        return ReconcileAccount(
            m_state, m_frame,
            [this](ReconcileStartForm& form) { return RunReconcileStartDialog(this, form); },
            [this](ReconcileForm& form) {
                RunReconcileDialog(this, form, PathForDisplay(ShownName(m_state)));
            });
    default:
        return EditRefresh::None;
    }
}

void AccountWindow::applyRefresh(EditRefresh refresh) {
    switch (refresh) {
    // Layout re-measures everything and writes the status.
    case EditRefresh::Layout:
        refreshLayout();
        break;
    // Repaint rewrites the status and redraws without re-measuring, for edits that leave the
    // column widths alone.
    case EditRefresh::Repaint:
        writeStatus();
        m_view->update();
        contentsChanged();
        break;
    case EditRefresh::None:
        break;
    }
    // Runs for every outcome, None included.
    updateCommands();
    // Scrolled past the end after entries went: back to where the list is.
    keepScrollInRange();
    // The accessibility layer is told the selection changed only when something was refreshed.
    if (refresh != EditRefresh::None)
        register_accessibility::SelectionChanged(m_view, {});
}

void AccountWindow::importStatement() {
    Host& host = m_frame.host();
    if (m_state.guard.readOnly) {
        // The other copy keeps this account's list of imported lines; lines imported here
        // would be missing from it, and imported again there.
        host.messageBox(FileNameToAnsi(ShownName(m_state)) +
                            " was opened read-only because another copy of Corvane is using it, "
                            "so no statement can be imported into it.\n\nImport the statement "
                            "in the copy that has the account open.",
                        "Corvane 95", MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // Offers the statement formats first, with an all-files choice next to them.
    FileDialogRequest request;
    request.title = kImportCaption;
    request.filterName = "Bank statements";
    request.filterPattern = "*.ofx *.qfx *.qif *.csv *.txt";
    request.allFilesName = "All files";
    std::optional<FileChoice> choice = host.openFileDialog(request);
    if (!choice)
        return;
    // No file chosen, a statement that fails to load, or one with no accounts all end the import
    // without changes.
    std::optional<Statement> statement =
        LoadStatementInteractively(this, host, choice->path, m_frame.program().configDirectory);
    if (!statement || statement->accounts.empty())
        return;
    // Only the statement's first account is previewed and imported.
    std::optional<ImportPreviewForm> form;
    {
        // The block ends the indicator before the preview dialog opens.
        std::unique_ptr<BusyIndicator> busy = busyIfLarge();
        form.emplace(host, statement->accounts.front(), statement->format, m_state.entries,
                     m_state.startingBalance, m_state.side);
    }
    // Nothing changes unless the preview dialog is accepted.
    if (!RunImportPreviewDialog(this, *form))
        return;
    // Held while the changes are applied and the layout is rebuilt.
    std::unique_ptr<BusyIndicator> busy = busyIfLarge();
    applyRefresh(ApplyImport(m_state, m_frame, form->changes()));
    selectionChanged();
}

void AccountWindow::versions() {
    Host& host = m_frame.host();
    // A window that shows a version, or an account never saved, has no version list; each gets its
    // own message.
    if (m_state.showsVersion || m_state.path.empty()) {
        host.messageBox(m_state.showsVersion
                            ? "This window shows an earlier version; its account's window lists "
                              "the versions."
                            : "This account has not been saved yet, so it has no versions.",
                        "Versions", MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    // Reading the kept versions may take a while on a large account.
    std::unique_ptr<BusyIndicator> busy = busyIfLarge();
    VersionsForm form(m_state);
    // Released before any message or dialog.
    busy.reset();
    // An empty list gets a message naming the folder where saves keep versions.
    if (form.rows().empty()) {
        host.messageBox("No earlier version of " + FileNameToAnsi(ShownName(m_state)) +
                            " has been kept yet: each save keeps the one it replaces, in " +
                            FileNameToAnsi(form.folder()) + ".",
                        "Versions", MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    VersionsDialog dialog(this, form);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // dialog.chosen() indexes form.rows(); windowTitle takes the same index.
    const VersionRow& row = form.rows()[dialog.chosen()];
    switch (dialog.action()) {
    case VersionsDialog::Action::Open:
        // A version opens in its own window; this account is not changed.
        m_frame.openVersion(row.record.path, form.windowTitle(dialog.chosen()));
        return;
    case VersionsDialog::Action::SaveCopy:
        saveVersionCopy(form.folder(), row.record.id);
        return;
    case VersionsDialog::Action::Restore: {
        // Restoring reads the version first; only readable contents replace the account.
        std::unique_ptr<VersionContents> contents;
        {
            // The password callback drops the reading indicator before asking, so the prompt is
            // not hidden behind it.
            std::unique_ptr<BusyIndicator> reading = busyIfLarge();
            contents = ReadVersionContents(m_state, form.folder(), row.record.id,
                                           [&](const std::string& stored) {
                                               reading.reset();
                                               return RunPasswordPrompt(this, host, stored);
                                           });
        }
        // A version that cannot be read, or whose password prompt does not lead to its contents,
        // yields null and a warning naming its time.
        if (!contents) {
            host.messageBox("The version of " + row.when + " could not be read as an account.",
                            "Versions", MessageButtons::Ok, MessageIcon::Warning);
            return;
        }
        // The title is rewritten too, since the restored contents can change it.
        applyRefresh(RestoreVersion(m_state, m_frame, *contents));
        updateTitle();
        selectionChanged();
        return;
    }
    case VersionsDialog::Action::None:
        return;
    }
}

void AccountWindow::saveVersionCopy(const std::string& folder, const std::string& id) {
    Host& host = m_frame.host();
    // Starts from the account open dialog's settings and changes only the caption and the prompts:
    // no create prompt, and an overwrite prompt.
    FileDialogRequest request = AccountOpenDialogRequest();
    request.title = "Save a Copy As";
    // An existing file is confirmed through the overwrite prompt; a new name needs no
    // confirmation.
    request.promptCreate = false;
    request.promptOverwrite = true;
    std::optional<FileChoice> choice = host.saveFileDialog(request);
    if (!choice)
        return;
    // A copy never takes the place of an open account or of another version.
    if (SameAccountFile(choice->path, m_state.path.str()) ||
        m_frame.accountOpenElsewhere(choice->path, nullptr) || InVersionsFolder(choice->path)) {
        host.messageBox(FileNameToAnsi(choice->title) +
                            " is an open account or a kept version.\n\nPlease choose another "
                            "name.",
                        "Save a Copy As", MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // The side file's contents are read as well, when the version has one.
    const std::optional<std::string> bytes = ReadVersion(folder, id);
    const std::optional<std::string> side = ReadVersion(folder, id, true);
    // Each file is written atomically with default attributes. A missing version or a failed write
    // of either file gives one error message; if the main file is written and the side file fails,
    // the main file stays.
    if (!bytes || !WriteFileAtomically(choice->path, *bytes, FileAttributes{}).written ||
        (side &&
         !WriteFileAtomically(choice->path + std::string(kSideFileSuffix), *side, FileAttributes{})
              .written)) {
        ExclaimAbout(host, "Could not write file %s", m_state);
        return;
    }
}

bool AccountWindow::queryClose() {
    return QueryCloseAccount(m_state, m_frame.host());
}

void AccountWindow::closeEvent(QCloseEvent* event) {
    // Before create completes, closing is always accepted without asking about saving.
    if (m_created && !queryClose())
        event->ignore();
    else
        event->accept();
}

void AccountWindow::pressAt(QPoint point) {
    // Row 0 is the heading band, so the entry at a row is row + vScrollPos. Example: at vScrollPos
    // 20, a click 50 pixels down with 18-pixel rows is row 2, entry 22.
    const int row = point.y() / m_rowHeight;
    // m_drag decides whether the press starts a selection drag; if it refuses, nothing else
    // happens.
    if (!m_drag.press(m_state, row))
        return;
    // The keyboard goes on from the entry clicked.
    m_cursor.setCurrent(row + m_state.vScrollPos, m_state.entries.count());
    // Grabbing the mouse keeps move events coming while the pointer leaves the view, which edge
    // scrolling needs.
    m_view->grabMouse();
    selectionChanged({row + m_state.vScrollPos});
    // No scrolling to show the entry: a clicked row is already in view.
    currentMoved(false);
}

void AccountWindow::dragTo(QPoint point) {
    if (!m_drag.active())
        return;
    // Integer division as the pointer's coordinates give it, also above the window.
    const int row = point.y() / m_rowHeight;
    // Only entries whose selection the drag actually flipped are reported.
    if (std::vector<std::int32_t> toggled = m_drag.moveTo(m_state, row + m_state.vScrollPos);
        !toggled.empty())
        selectionChanged(toggled);
    // Above the second row or below the window, the register scrolls by itself until the
    // pointer moves again.
    const bool outside = point.y() < 2 * m_rowHeight || point.y() >= m_view->height();
    // Example with 18-pixel rows: a pointer higher than 36 pixels (over the heading or the first
    // entry row) or at or below the view's bottom starts the timer.
    if (outside)
        m_edgeTimer.start();
    else
        m_edgeTimer.stop();
}

void AccountWindow::edgeScroll() {
    if (!m_drag.active()) {
        m_edgeTimer.stop();
        return;
    }
    // The pointer is read afresh on each tick, since no move events arrive while it rests outside.
    const QPoint point = m_view->mapFromGlobal(QCursor::pos());
    // The drag's last position is extended by one entry per tick, following the scroll.
    std::int32_t t = m_drag.last();
    if (point.y() >= m_view->height()) {
        scrollVertically(ScrollRequest::LineForward);
        // Past the last entry it scrolls once more and stops, so the timer does not keep running
        // at the end of the list.
        if (++t > m_state.entries.count()) {
            scrollVertically(ScrollRequest::LineForward);
            m_edgeTimer.stop();
            return;
        }
    } else if (point.y() < 2 * m_rowHeight) {
        // Above the second row it scrolls back and extends toward position 1, stopping before 0.
        scrollVertically(ScrollRequest::LineBack);
        if (--t < 1) {
            m_edgeTimer.stop();
            return;
        }
    } else {
        // With the pointer back among the rows, dragTo's move events take over.
        m_edgeTimer.stop();
        return;
    }
    // The selection grows by the one position the scroll has brought in.
    selectionChanged(m_drag.moveTo(m_state, t));
}

void AccountWindow::releaseDrag() {
    m_edgeTimer.stop();
    if (!m_drag.active())
        return;
    // The drag ends before the grab is released.
    m_drag.release();
    m_view->releaseMouse();
    m_view->update();
}

void AccountWindow::contextAt(QPoint point, QPoint globalPoint) {
    // Same row arithmetic as pressAt; the heading row and rows below the last entry open no menu.
    const int row = point.y() / m_rowHeight;
    m_contextPosition = row + m_state.vScrollPos;
    // m_contextPosition is assigned before these checks.
    if (row < 1 || m_contextPosition > m_state.entries.count())
        return;
    // The row stays highlighted while its menu is open.
    m_contextRow = row;
    // repaint paints immediately instead of queuing like update, so the inverted row shows before
    // the menu appears.
    m_view->repaint();
    m_frame.showContextMenu(globalPoint.x(), globalPoint.y());
    // -1 means no row is highlighted; the paint code inverts only rows above 0.
    m_contextRow = -1;
    m_view->update();
}

void AccountWindow::doubleClickAt(QPoint) {
    // Marked modified before the dialog, as the program always has: even a cancelled double
    // click makes closing ask about saving. Harmless, and what its users know.
    m_state.modified = 1;
    onCommand(CmdModifyEntries);
}

void AccountWindow::keyPressed(int key, Qt::KeyboardModifiers modifiers) {
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;
    // A page is the whole rows in view, at least 1 so a very short view still moves.
    const int page = std::max(1, m_view->height() / m_rowHeight);
    switch (key) {
    case Qt::Key_Home:
        scrollVertically(ScrollRequest::ToStart);
        moveCurrentTo(1);
        break;
    case Qt::Key_End:
        // End alone is left alone, as Page Up and Page Down are; Ctrl+End reaches the last
        // entry as the scroll bar's end does.
        if (control) {
            scrollVertically(ScrollRequest::ToEnd);
            moveCurrentTo(m_state.entries.count());
        }
        break;
    case Qt::Key_Up:
        // The view scrolls a line before the current entry moves, so arrow keys move the register
        // and the keyboard's entry together.
        scrollVertically(ScrollRequest::LineBack);
        moveCurrent(-1, shift);
        break;
    case Qt::Key_Down:
        scrollVertically(ScrollRequest::LineForward);
        moveCurrent(1, shift);
        break;
    case Qt::Key_PageUp:
        if (shift) {
            scrollVertically(ScrollRequest::PageBack);
            moveCurrent(-page, true);
        }
        break;
    case Qt::Key_PageDown:
        if (shift) {
            scrollVertically(ScrollRequest::PageForward);
            moveCurrent(page, true);
        }
        break;
    case Qt::Key_Left:
        scrollHorizontally(ScrollRequest::LineBack);
        break;
    case Qt::Key_Right:
        scrollHorizontally(ScrollRequest::LineForward);
        break;
    case Qt::Key_Delete:
        onCommand(CmdDelete);
        break;
    case Qt::Key_Space:
        // Space does nothing until some entry is current.
        if (m_cursor.current() < 1)
            break;
        if (control) {
            // What a click on the entry does.
            m_cursor.endRange();
            setEntrySelected(m_cursor.current(), !entrySelected(m_cursor.current()));
        } else {
            // The check mark of the entry: cleared or not, as the context menu's command.
            m_contextPosition = m_cursor.current();
            // Toggles the current entry's cleared mark through the same command as the context
            // menu.
            onCommand(CmdToggleCleared);
            register_accessibility::ClearedToggled(m_view);
        }
        break;
    case Qt::Key_F10:
        // Shift+F10 opens the entry's context menu, as the Menu key does through contextMenuEvent.
        if (shift)
            contextForCurrent();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A double click: its first click selects the entry (when it is not), then Modify
        // Entries takes every selected entry.
        if (m_cursor.current() < 1)
            break;
        // Ends any range being extended so that only this entry's selection is set.
        m_cursor.endRange();
        setEntrySelected(m_cursor.current(), true);
        doubleClickAt(currentRowRect().center());
        break;
    default:
        break;
    }
}

void AccountWindow::moveCurrent(std::int32_t by, bool extend) {
    // With no current entry, movement starts from the first entry in view.
    if (m_cursor.current() < 1)
        m_cursor.setCurrent(m_state.vScrollPos + 1, m_state.entries.count());
    // The cursor reports which positions changed selection when a range is extended.
    const std::vector<std::int32_t> changed = m_cursor.move(m_state, by, extend);
    // The selection first: a screen reader then meets the new entry already selected.
    if (!changed.empty())
        selectionChanged(changed);
    currentMoved();
}

void AccountWindow::moveCurrentTo(std::int32_t position) {
    m_cursor.setCurrent(position, m_state.entries.count());
    currentMoved();
}

void AccountWindow::currentMoved(bool show) {
    const std::int32_t current = m_cursor.current();
    // show is false only for a mouse press, whose row is already in view.
    if (show && current >= 1) {
        // PositionShowing gives the scroll position that keeps the current entry among the rows in
        // view; the view scrolls only when that differs.
        const int target =
            PositionShowing(current, m_state.vScrollPos, m_view->height() / m_rowHeight);
        if (target != m_state.vScrollPos)
            scrollVertically(ScrollRequest::ThumbTrack, target);
    }
    m_view->update();
    register_accessibility::CurrentChanged(m_view);
}

QRect AccountWindow::currentRowRect() const {
    // Worked in 64 bits so row * m_rowHeight cannot overflow int for far-off entries.
    const std::int64_t row = std::int64_t{m_cursor.current()} - m_state.vScrollPos;
    // An empty rect when there is no current entry or its row lies above the first entry row or
    // below the view. Example: current 25 at vScrollPos 20 with 18-pixel rows is row 5, at y 90.
    if (m_cursor.current() < 1 || row < 1 || row * m_rowHeight >= m_view->height())
        return QRect();
    return QRect(0, static_cast<int>(row) * m_rowHeight, m_view->width(), m_rowHeight);
}

void AccountWindow::contextForCurrent() {
    if (m_cursor.current() < 1)
        return;
    // Scrolls the current entry into view first, so its row rectangle exists.
    currentMoved();
    const QRect row = currentRowRect();
    if (row.isEmpty())
        return;
    // As a right click at the start of the entry's row.
    const QPoint at(m_charWidth * 2, row.center().y());
    // Placed two character widths in from the left, halfway down the row, as a right click there
    // would be.
    contextAt(at, m_view->mapToGlobal(at));
}

RegisterView::RegisterView(AccountWindow& window) : QWidget(&window), m_window(window) {
    register_accessibility::Install();
    setObjectName(QStringLiteral("Register"));
    setAccessibleName(QStringLiteral("Register"));
    // Strong focus lets both Tab and clicks give the register the keyboard.
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole rect white first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without mouse tracking, move events arrive only while a button is held, that is, during
    // drags.
    setMouseTracking(false);
}

void RegisterView::paintEvent(QPaintEvent*) {
    // First: bringing the table up to date may widen the columns the geometry holds.
    const RegisterTable& table = m_window.registerTable();
    // The headings, rows and marks below are drawn after the whole area is filled white.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QtCanvas canvas(painter);
    RegisterGeometry g = m_window.geometry();
    DrawHeadings(canvas, g, m_window.headingStyle());
    DrawRows(canvas, g, table);
    // The context menu's row is inverted across the full width while its menu is open.
    if (int row = m_window.contextRow(); row > 0)
        canvas.invertRect(Rect{0, row * g.rowHeight, g.width, (row + 1) * g.rowHeight});
    // The keyboard's entry: an outline that shows on plain, banded and inverted rows alike,
    // two pixels wide so that it is seen at a glance.
    if (const QRect current = m_window.currentRowRect(); hasFocus() && !current.isEmpty()) {
        // The outline is made of four strips that never overlap: top and bottom span the full
        // width, the sides fit between them. An overlap would be inverted twice and vanish.
        constexpr int w = 2;
        const int left = current.left(), top = current.top();
        const int right = current.right() + 1, bottom = current.bottom() + 1;
        // Example: a 640 by 18 row at y 90 gives top 90..92 and bottom 106..108 across the row,
        // and sides 0..2 and 638..640 for y 92..106.
        canvas.invertRect(Rect{left, top, right, top + w});
        canvas.invertRect(Rect{left, bottom - w, right, bottom});
        canvas.invertRect(Rect{left, top + w, left + w, bottom - w});
        canvas.invertRect(Rect{right - w, top + w, right, bottom - w});
    }
}

void RegisterView::mousePressEvent(QMouseEvent* event) {
    // Left press starts selection; right press opens the context menu at once, with the global
    // point for placing the menu.
    if (event->button() == Qt::LeftButton)
        m_window.pressAt(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        m_window.contextAt(event->position().toPoint(), event->globalPosition().toPoint());
}

void RegisterView::mouseMoveEvent(QMouseEvent* event) {
    // Arrives only with a button held; dragTo ignores it unless a drag is active.
    m_window.dragTo(event->position().toPoint());
}

void RegisterView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_window.releaseDrag();
}

void RegisterView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_window.doubleClickAt(event->position().toPoint());
}

void RegisterView::keyPressEvent(QKeyEvent* event) {
    m_window.keyPressed(event->key(), event->modifiers());
}

void RegisterView::contextMenuEvent(QContextMenuEvent* event) {
    // The right button has opened its menu on the press already; the Menu key comes here.
    if (event->reason() == QContextMenuEvent::Keyboard)
        m_window.contextForCurrent();
    event->accept();
}

void RegisterView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints so the focus outline appears.
    update();
    // Qt tells of the focus on the register itself after this handler: the current row is told
    // once that is done, so that a screen reader coming back from a menu or dialog reads it.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            register_accessibility::CurrentChanged(this);
    });
}

void RegisterView::focusOutEvent(QFocusEvent* event) {
    // Repaints so the focus outline, drawn only with focus, disappears.
    QWidget::focusOutEvent(event);
    update();
}

bool RegisterView::focusNextPrevChild(bool next) {
    // Hiding moves the focus on from here too.
    if (!isVisible() || !hasFocus())
        return QWidget::focusNextPrevChild(next);
    // The register is the one stop of its window; beyond it lies the MDI area, where nothing
    // visible would have the keyboard. Tab stays and the current row is told again.
    register_accessibility::CurrentChanged(this);
    return true;
}

void RegisterView::wheelEvent(QWheelEvent* event) {
    // Shift turns the wheel's vertical turns into sideways scrolling; the event is always accepted
    // so it does not reach the parent.
    m_window.wheelTurned(event->angleDelta(), event->modifiers() & Qt::ShiftModifier);
    event->accept();
}

} // namespace corvane
