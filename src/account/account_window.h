#pragma once

#include "account/account_state.h"
#include "account/editing.h"
#include "account/register_layout.h"
#include "account/register_table.h"
#include "account/scrolling.h"

#include "platform/qt_canvas.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <memory>

class QScrollBar;

namespace corvane {

class BusyIndicator;
class FrameContext;
class RegisterView;

// From this many entries, whole-account work shows the busy pointer; from these file sizes an
// open shows it, and the progress window.
inline constexpr std::int32_t kBusyEntries = 100'000;
inline constexpr long long kBusyFileBytes = 4'000'000;
inline constexpr long long kProgressFileBytes = 20'000'000;

// The window of one open account inside the frame's MDI area: the register with its scroll
// bars, and the account's commands.
class AccountWindow : public QWidget {
    Q_OBJECT

public:
    explicit AccountWindow(FrameContext& frame, QWidget* parent = nullptr);

    // Takes the frame's open request: creates or reads the account. False when the file could
    // not be read (the window is then to be closed at once).
    bool create();
    // After the window is shown: a new account goes straight to adding entries.
    void started();

    void activated();
    void deactivated();
    void onCommand(int command);
    // The save prompt; true when the window may close.
    bool queryClose();

    AccountState& state() { return m_state; }
    RegisterView* view() const { return m_view; }
    QScrollBar* verticalBar() const { return m_vBar; }
    QScrollBar* horizontalBar() const { return m_hBar; }
    int rowHeight() const { return m_rowHeight; }
    int charWidth() const { return m_charWidth; }

    // Brings the register's numbers, the shared column widths and the scroll bars up to date
    // and repaints. withStatus: writes the status bar too (the active window's); contents: the
    // entries, their order or the columns may have changed (a range being selected ends, the
    // screen reader reads the rows again). Returns the status numbers and widest cells.
    RegisterSummary refreshLayout(bool withStatus = true, bool contents = true);
    // The register's numbers for the entries as they are now.
    const RegisterTable& registerTable();
    void writeStatus();
    // Paste is offered while the clipboard holds entries and the account has a file.
    void updatePaste();
    void scrollVertically(ScrollRequest request, int thumb = 0);
    void scrollHorizontally(ScrollRequest request, int thumb = 0);
    // Scroll positions back within the ranges after a resize or a removal.
    void keepScrollInRange();
    // The wheel: rows through the scroll requests, sideways with Shift.
    void wheelTurned(QPoint angleDelta, bool sideways);
    // Before painting: when the entries changed since the last pass, or another window has
    // changed the shared column widths since this one measured, measure again so that no text
    // runs across a divider.
    void measureIfStale();
    // The register's geometry for painting the view now.
    RegisterGeometry geometry() const;
    HeadingStyle headingStyle() const;

    // Mouse and keys of the register, in the view's coordinates.
    void pressAt(QPoint point);
    void dragTo(QPoint point);
    void releaseDrag();
    void contextAt(QPoint point, QPoint globalPoint);
    void doubleClickAt(QPoint point);
    void keyPressed(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The context menu for the current entry, from the keyboard.
    void contextForCurrent();
    std::int32_t contextPosition() const { return m_contextPosition; }
    // Screen row of the entry whose context menu is open, or -1.
    int contextRow() const { return m_contextRow; }
    // The entry the keyboard is on (0 while the register is empty), and where its row is in
    // the view (empty when scrolled out of sight).
    std::int32_t currentEntry() const { return m_cursor.current(); }
    QRect currentRowRect() const;
    bool entrySelected(std::int32_t position);
    // Selects or unselects one entry as a click would toggle it.
    void setEntrySelected(std::int32_t position, bool selected);

protected:
    void closeEvent(QCloseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void writeStatusParts(const std::array<std::string, 3>& parts);
    // A canvas in the register's font for measuring, made again only when the font changes.
    Canvas& measuringCanvas();
    // The busy pointer for work over the whole account, when it is large enough for the work
    // to take a fifth of a second or more.
    std::unique_ptr<BusyIndicator> busyIfLarge();
    void updateTitle();
    // Which commands the window offers, from its state alone: applied whenever it becomes
    // active and after its commands, so that no command has to switch others on or off.
    struct CommandState {
        int command;
        bool enabled;
    };
    std::vector<CommandState> commandStates() const;
    void updateCommands();
    // positions: the entries whose selection changed, empty when it may be many.
    void selectionChanged(const std::vector<std::int32_t>& positions = {});
    // After the entries, their order or the columns changed.
    void contentsChanged();
    void moveCurrent(std::int32_t by, bool extend);
    void moveCurrentTo(std::int32_t position);
    // show: scroll the current entry into sight (not for a click, which is on it already).
    void currentMoved(bool show = true);
    void setBars();
    void edgeScroll();
    EditRefresh runEditingCommand(int command);
    // File > Import Statement...
    void versions();
    void saveVersionCopy(const std::string& folder, const std::string& id);
    void importStatement();
    void runReport();
    void applyRefresh(EditRefresh refresh);

    FrameContext& m_frame;
    AccountState m_state;
    RegisterView* m_view = nullptr;
    QScrollBar* m_vBar = nullptr;
    QScrollBar* m_hBar = nullptr;
    int m_rowHeight = 16;
    int m_charWidth = 8;
    int m_excessWidth = 0;
    ColumnWidths m_measuredWidths{};
    RegisterTable m_table;
    struct MeasuringCanvas {
        QFont font;
        QImage image{1, 1, QImage::Format_RGB32};
        QPainter painter{&image};
        QtCanvas canvas{painter};
    };
    std::unique_ptr<MeasuringCanvas> m_measuring;
    QPoint m_wheelRest; // wheel turns not yet worth a whole step
    bool m_created = false;
    bool m_isNew = false;
    bool m_settingBars = false;
    DragSelection m_drag;
    QTimer m_edgeTimer;
    std::int32_t m_contextPosition = 0;
    int m_contextRow = -1;
    KeyboardCursor m_cursor;
};

// The drawing area of the register.
class RegisterView : public QWidget {
    Q_OBJECT

public:
    explicit RegisterView(AccountWindow& window);
    AccountWindow& account() const { return m_window; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    AccountWindow& m_window;
};

} // namespace corvane
