/*
 * Presents the account window's register view to screen readers as a Qt accessible table. A
 * factory, installed once, makes an AccessibleRegister for each RegisterView. It numbers its
 * children as a heading row followed by one row per entry, makes RegisterCell objects only when
 * asked, and keeps their registered ids in a hash keyed by row and column. A cell holds only its
 * view and position and asks the table for its text, rectangle and state on every call, so it
 * follows scrolling and edits. The view calls the register_accessibility functions after its data,
 * selection or current entry change; they prune the cell cache and send Qt accessibility events,
 * also to an optional watcher.
 */
#include "account/qt_register_accessible.h"

#include "account/account_window.h"
#include "account/register_layout.h"
#include "platform/qt_announce.h"
#include "platform/qt_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

#include <algorithm>
#include <map>

namespace corvane {

namespace {

class AccessibleRegister;

// One cell of the register, or (row -1) the heading of a column. It reads its text from the
// table when asked, so it stays right while entries change under it; only a cell that falls
// outside the table is dropped.
class RegisterCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // Row and column are 0-based; row 0 is entry 1 in the account's numbering.
    RegisterCell(RegisterView* view, int row, int column)
        : m_view(view), m_row(row), m_column(column) {}

    bool isValid() const override;
    // A cell has no QObject of its own; it is reached only through the table's child, cell and
    // focus methods.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override {
        return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override;
    // The table-cell interface is how indexOfChild and screen readers recognise a cell and read
    // its row and column.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    AccessibleRegister* owner() const;
    // Becomes null when the view is destroyed; every method then answers empty or invalid instead
    // of touching it.
    QPointer<RegisterView> m_view;
    int m_row;
    int m_column;
};

// The register view as a table. Children are the column headings (0 to columns - 1), then the
// cells row by row, as Qt's own tables number them.
class AccessibleRegister : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit AccessibleRegister(RegisterView* view)
        : QAccessibleWidget(view, QAccessible::Table), m_view(view) {}
    // -1 keeps no row, so every registered cell is deleted with the table.
    ~AccessibleRegister() override { dropCells(-1); }

    AccountWindow& account() const { return m_view->account(); }
    RegisterView* view() const { return m_view; }
    std::vector<RegisterColumn> columns() const {
        const RegisterGeometry g = account().geometry();
        return ShownColumns(g.sortMode, g.display);
    }

    // QAccessibleInterface
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) {
            // What the status line says of the order and the count.
            const AccountState& state = account().state();
            return FromAnsi(SortedText(state.sortMode)) +
                   QStringLiteral(", %1 entries").arg(state.entries.count());
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiSelectable = true;
        return s;
    }
    // One heading row plus a row per entry: 10 entries in 6 columns give 66 children, headings 0
    // to 5 and the first entry's cells 6 to 11.
    int childCount() const override { return (rowCount() + 1) * columnCount(); }
    QAccessibleInterface* child(int index) const override {
        const int columnsNow = columnCount();
        if (index < 0 || columnsNow == 0 || index >= childCount())
            return nullptr;
        // With 6 columns, index 7 gives row 7 / 6 - 1 = 0 and column 1; indices below the column
        // count give row -1, the headings.
        return cell(index / columnsNow - 1, index % columnsNow);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || child->parent() != this)
            return -1;
        // Every child is a cell of this table.
        const auto* c = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
        // The inverse of child(): row 0, column 1 in 6 columns gives (0 + 1) * 6 + 1 = 7.
        return c ? (c->rowIndex() + 1) * columnCount() + c->columnIndex() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Qt passes screen coordinates; they are turned into the view's own before any column or
        // row is found.
        const QPoint at = m_view->mapFromGlobal(QPoint(x, y));
        if (!m_view->rect().contains(at))
            return nullptr;
        const int column = columnAtX(at.x());
        if (column < 0)
            return nullptr;
        // Screen row 0 is the heading line; screen row k shows row vScrollPos + k - 1, so with
        // vScrollPos 20, screen row 3 is row 22, computed in 64 bits before the comparison.
        const int screenRow = at.y() / account().rowHeight();
        if (screenRow == 0)
            return cell(-1, column);
        const std::int64_t row = std::int64_t{account().state().vScrollPos} + screenRow - 1;
        return row < rowCount() ? cell(static_cast<int>(row), column) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        // Entries are numbered from 1; a current entry below 1 means none, and no cell has the
        // focus.
        const std::int32_t current = account().currentEntry();
        if (!m_view->hasFocus() || current < 1 || columnCount() == 0)
            return nullptr;
        return cell(current - 1, focusColumn());
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return cell(row, column);
    }
    // Rows are selected whole, so each selected row counts all its columns.
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (int row : selectedRows())
            for (int c = 0; c < columnCount(); ++c)
                cells.append(cell(row, c));
        return cells;
    }
    QString columnDescription(int column) const override {
        const std::vector<RegisterColumn> shown = columns();
        if (column < 0 || column >= static_cast<int>(shown.size()))
            return QString();
        return QString::fromLatin1(ColumnHeading(shown[static_cast<std::size_t>(column)]));
    }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return account().state().selection.count(); }
    int columnCount() const override { return static_cast<int>(columns().size()); }
    int rowCount() const override { return account().state().entries.count(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        QList<int> rows;
        // The selection gives 1-based positions in its own order; they become 0-based rows, sorted
        // as Qt expects.
        account().state().selection.forEach([&rows](std::int32_t p) { rows.append(p - 1); });
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override {
        return row >= 0 && row < rowCount() && account().entrySelected(row + 1);
    }
    // Selecting through the accessibility interface changes the account's own selection, by
    // 1-based position.
    bool selectRow(int row) override {
        if (row < 0 || row >= rowCount())
            return false;
        account().setEntrySelected(row + 1, true);
        return true;
    }
    bool unselectRow(int row) override {
        if (row < 0 || row >= rowCount())
            return false;
        account().setEntrySelected(row + 1, false);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Qt's model-change notice is answered the same way as ContentsChanged: stale cells are
    // dropped.
    void modelChange(QAccessibleTableModelChangeEvent*) override { contentsChanged(); }

    // The cell interface for (row, column), made and registered on the first request.
    QAccessibleInterface* cell(int row, int column) const {
        // Each row gets its own block of kRegisterColumns keys and the heading row (-1) the block
        // starting at 0; row 2, column 3 gives 3 * kRegisterColumns + 3.
        const qint64 key = (qint64{row} + 1) * kRegisterColumns + column;
        // An id whose interface Qt has already deleted finds nothing, and a new cell is made in
        // its place.
        if (auto it = m_cells.constFind(key); it != m_cells.constEnd())
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(*it))
                return known;
        // Clients ask for a few rows at a time; one that walks the whole register should not
        // keep a million cells alive. The current row's cells stay, a client holds them.
        if (m_cells.size() >= kCellLimit)
            const_cast<AccessibleRegister*>(this)->dropCells(account().currentEntry() - 1);
        auto* made = new RegisterCell(m_view, row, column);
        // Qt owns a registered interface; the hash keeps only its id, which
        // deleteAccessibleInterface later uses.
        m_cells.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    // The cell of the current row that has the focus: the first, or the one a toggled cleared
    // flag changed, so that a screen reader reads the change.
    int focusColumn() const { return m_focusColumn < columnCount() ? m_focusColumn : 0; }
    void setFocusColumn(int column) { m_focusColumn = column; }
    // The index of the first cell of a row, for events about it.
    int childIndex(int row, int column) const { return (row + 1) * columnCount() + column; }

    // A cell's text as painted.
    QString cellText(int row, int column) const {
        if (row < 0)
            return columnDescription(column);
        const std::vector<RegisterColumn> shown = columns();
        const RegisterTable& table = account().registerTable();
        if (row >= table.count() || column < 0 || column >= static_cast<int>(shown.size()))
            return QString();
        const RegisterTable::Row& r = table.row(row);
        return FromAnsi(CellText(shown[static_cast<std::size_t>(column)], *r.entry, r.balance,
                                 r.cleared, r.total));
    }

    // Texts may have changed: read again, and forget cells that fell outside the table.
    void contentsChanged() {
        // Cells still inside the table keep their ids, as they read their text live; only keys
        // past the new row or column count are collected, then deleted after the loop has finished
        // walking the hash.
        const int rows = rowCount(), columnsNow = columnCount();
        QList<qint64> gone;
        for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it) {
            const qint64 row = it.key() / kRegisterColumns - 1;
            const qint64 column = it.key() % kRegisterColumns;
            if (row >= rows || column >= columnsNow)
                gone.append(it.key());
        }
        for (qint64 key : gone)
            QAccessible::deleteAccessibleInterface(m_cells.take(key));
    }

    // The column whose cells cover x (view coordinates), or -1.
    int columnAtX(int x) const {
        const RegisterGeometry g = account().geometry();
        // A register scrolled sideways starts its first column left of the view's edge.
        int left = -g.hPixelOffset;
        int index = 0;
        for (RegisterColumn c : ShownColumns(g.sortMode, g.display)) {
            // With hPixelOffset 30 and widths 100 and 80, column 0 covers -30 to 70 and column 1
            // covers 70 to 150, so x 75 gives 1.
            const int right = left + g.widths[c];
            if (x >= left && x < right)
                return index;
            left = right;
            ++index;
        }
        return -1;
    }
    // The cell's place on the screen (rows scrolled out of sight lie outside the view).
    QRect cellRect(int row, int column) const {
        const RegisterGeometry g = account().geometry();
        const std::vector<RegisterColumn> shown = ShownColumns(g.sortMode, g.display);
        if (column < 0 || column >= static_cast<int>(shown.size()))
            return QRect();
        int left = -g.hPixelOffset;
        for (int c = 0; c < column; ++c)
            left += g.widths[shown[static_cast<std::size_t>(c)]];
        const int width = g.widths[shown[static_cast<std::size_t>(column)]];
        // A heading (row -1) sits on screen row 0; entry rows follow the same vScrollPos shift as
        // in childAt.
        const std::int64_t screenRow =
            row < 0 ? 0 : std::int64_t{row} + 1 - account().state().vScrollPos;
        const std::int64_t top = screenRow * g.rowHeight;
        // Kept within 2^24 pixels before it is narrowed to int for mapToGlobal; a row further away
        // gets an empty rectangle.
        if (top < -(1 << 24) || top > (1 << 24))
            return QRect(); // far out of sight
        const QPoint origin = m_view->mapToGlobal(QPoint(left, static_cast<int>(top)));
        return QRect(origin, QSize(width, g.rowHeight));
    }
    bool rowShown(int row) const {
        const std::int64_t screenRow = std::int64_t{row} + 1 - account().state().vScrollPos;
        // Shown when it lies below the heading line and its top is above the view's bottom edge.
        return screenRow >= 1 && screenRow * account().rowHeight() < m_view->height();
    }

private:
    // The number of cached cells above which the cache is emptied, keeping the current row.
    static constexpr qsizetype kCellLimit = 4096;

    // Unregisters the cells (all but those of row `keep`).
    void dropCells(int keep) {
        for (auto it = m_cells.begin(); it != m_cells.end();) {
            // The row is recovered from the key the way cell() built it.
            if (keep >= 0 && it.key() / kRegisterColumns - 1 == keep) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(it.value());
            it = m_cells.erase(it);
        }
    }

    RegisterView* m_view;
    int m_focusColumn = 0;
    mutable QHash<qint64, QAccessible::Id> m_cells;
};

// The view's registered interface is the AccessibleRegister made by MakeTable, reached through its
// interface_cast for TableInterface.
AccessibleRegister* RegisterCell::owner() const {
    if (!m_view)
        return nullptr;
    return static_cast<AccessibleRegister*>(
        QAccessible::queryAccessibleInterface(m_view.data())->tableInterface());
}

bool RegisterCell::isValid() const {
    const AccessibleRegister* table = owner();
    // A heading (row -1) stays valid while its column exists; an entry cell turns invalid once
    // rows or columns shrink below it.
    return table && m_column < table->columnCount() && m_row < table->rowCount();
}

QWindow* RegisterCell::window() const {
    const AccessibleRegister* table = owner();
    return table ? const_cast<AccessibleRegister*>(table)->window() : nullptr;
}

QAccessibleInterface* RegisterCell::parent() const {
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QString RegisterCell::text(QAccessible::Text t) const {
    const AccessibleRegister* table = owner();
    // A description goes through AnnouncedText, so an announcement made on this cell is read even
    // after the table is gone.
    if (t == QAccessible::Description)
        return AnnouncedText(const_cast<RegisterCell*>(this));
    if (!table || t != QAccessible::Name)
        return QString();
    return table->cellText(m_row, m_column);
}

QRect RegisterCell::rect() const {
    const AccessibleRegister* table = owner();
    return table ? table->cellRect(m_row, m_column) : QRect();
}

QAccessible::State RegisterCell::state() const {
    QAccessible::State s;
    const AccessibleRegister* table = owner();
    // A heading reports no state: it can be neither selected nor focused.
    if (!table || m_row < 0)
        return s;
    s.selectable = true;
    s.focusable = true;
    s.selected = table->isRowSelected(m_row);
    // Focused only on the current entry's row, in the column focusColumn names, while the view has
    // the keyboard focus.
    s.focused = table->view()->hasFocus() && table->account().currentEntry() == m_row + 1 &&
                table->focusColumn() == m_column;
    s.offscreen = !table->rowShown(m_row);
    // A row scrolled out of the view is reported both offscreen and invisible.
    s.invisible = s.offscreen;
    return s;
}

bool RegisterCell::isSelected() const {
    const AccessibleRegister* table = owner();
    return table && m_row >= 0 && table->isRowSelected(m_row);
}

QList<QAccessibleInterface*> RegisterCell::columnHeaderCells() const {
    const AccessibleRegister* table = owner();
    if (!table)
        return {};
    return {table->cell(-1, m_column)};
}

QAccessibleInterface* MakeTable(const QString&, QObject* object) {
    if (auto* view = qobject_cast<RegisterView*>(object))
        return new AccessibleRegister(view);
    return nullptr;
}

// When set, it sees each event before Qt's accessibility system is told.
register_accessibility::EventWatcher g_watcher = nullptr;

void Tell(QAccessibleEvent* event) {
    if (g_watcher)
        g_watcher(event);
    TellAccessibility(event);
}

AccessibleRegister* TableOf(RegisterView* view) {
    // Without a listening client no interface is queried, so no table is built only to send events
    // nobody hears.
    if (!view || !AccessibilityListening())
        return nullptr;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
    return iface ? static_cast<AccessibleRegister*>(iface->tableInterface()) : nullptr;
}

} // namespace

namespace register_accessibility {

void Install() {
    // The static is initialised once, so later Install calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(&MakeTable);
        AccessibilityListening(); // starts watching for clients switching it on
        return true;
    }();
    (void)installed;
}

void WatchEvents(EventWatcher watcher) {
    g_watcher = watcher;
}

void ContentsChanged(RegisterView* view) {
    AccessibleRegister* table = TableOf(view);
    if (!table)
        return;
    table->contentsChanged();
    // A model reset first, then the description (order and entry count), then a name change for
    // each cell of the current row.
    QAccessibleTableModelChangeEvent reset(view, QAccessibleTableModelChangeEvent::ModelReset);
    Tell(&reset);
    QAccessibleEvent description(view, QAccessible::DescriptionChanged);
    Tell(&description);
    // The current row's texts may be new (a toggled cleared flag, new balances): a client
    // presenting it reads it again.
    const std::int32_t current = table->account().currentEntry();
    if (current >= 1 && table->columnCount() > 0) {
        for (int c = 0; c < table->columnCount(); ++c) {
            QAccessibleEvent name(view, QAccessible::NameChanged);
            name.setChild(table->childIndex(current - 1, c));
            Tell(&name);
        }
    }
}

void SelectionChanged(RegisterView* view, const std::vector<std::int32_t>& positions) {
    AccessibleRegister* table = TableOf(view);
    if (!table || table->columnCount() == 0)
        return;
    // A few rows are told one by one; a change over many rows as one.
    constexpr std::size_t kRowsTold = 64;
    // An empty list stands for a change of unknown extent; it, like a change over more than 64
    // rows, is told as one SelectionWithin plus a Selection on the current row.
    if (positions.empty() || positions.size() > kRowsTold) {
        QAccessibleEvent within(view, QAccessible::SelectionWithin);
        Tell(&within);
        const std::int32_t current = table->account().currentEntry();
        if (current >= 1) {
            QAccessibleEvent event(view, QAccessible::Selection);
            event.setChild(table->childIndex(current - 1, 0));
            Tell(&event);
        }
        return;
    }
    // Positions are 1-based; those outside the table are skipped, and each is told added or
    // removed by its state after the change.
    for (std::int32_t p : positions) {
        if (p < 1 || p > table->rowCount())
            continue;
        QAccessibleEvent event(view, table->isRowSelected(p - 1) ? QAccessible::SelectionAdd
                                                                 : QAccessible::SelectionRemove);
        event.setChild(table->childIndex(p - 1, 0));
        Tell(&event);
    }
}

void CurrentChanged(RegisterView* view) {
    AccessibleRegister* table = TableOf(view);
    if (!table)
        return;
    // Moving to another entry puts the focus back on the first cell, even while the view has no
    // focus.
    table->setFocusColumn(0);
    if (!view->hasFocus())
        return;
    const std::int32_t current = table->account().currentEntry();
    if (current < 1 || table->columnCount() == 0)
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(table->childIndex(current - 1, 0));
    Tell(&focus);
    // The focused cell is told selected again: a screen reader says "selected" only of the
    // object it already presents, so the news that came before the focus is repeated.
    if (table->isRowSelected(current - 1)) {
        QAccessibleEvent selected(view, QAccessible::SelectionAdd);
        selected.setChild(table->childIndex(current - 1, 0));
        Tell(&selected);
    }
}

void ClearedToggled(RegisterView* view) {
    AccessibleRegister* table = TableOf(view);
    const std::int32_t current = table ? table->account().currentEntry() : 0;
    if (!table || current < 1 || !view->hasFocus())
        return;
    // The cell that shows the flag: the comment ("Cleared ..."), else the cleared balance.
    const std::vector<RegisterColumn> shown = table->columns();
    int column = 0;
    // The comment column is looked for first, then the cleared balance; column 0 is used when
    // neither is shown.
    for (RegisterColumn wanted : {ColComments, ColClearedBalance}) {
        auto it = std::find(shown.begin(), shown.end(), wanted);
        if (it != shown.end()) {
            column = static_cast<int>(it - shown.begin());
            break;
        }
    }
    table->setFocusColumn(column);
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(table->childIndex(current - 1, column));
    Tell(&focus);
    // Said each time: a second Space leaves the focus on the same cell, which a screen reader
    // does not read again.
    const RegisterTable& rows = table->account().registerTable();
    // The current entry may lie past the rows the table holds; then only the focus is told.
    if (current > rows.count())
        return;
    const bool cleared = rows.row(current - 1).entry->cleared != 0;
    Announce(table->cell(current - 1, column),
             cleared ? QStringLiteral("Cleared") : QStringLiteral("Not cleared"), &Tell);
}

} // namespace register_accessibility

} // namespace corvane
