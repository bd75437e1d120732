/*
 * Exposes a widget that draws its own table to screen readers, with the column headings as the
 * first children and the cells after them, row by row. ReadOnlyTableAccessible makes a
 * ReadOnlyCell on first request, registers it with QAccessible and keeps only its id in m_cells.
 * Each cell holds just its widget and place, and asks the widget's current interface for its text
 * and rectangle on every call. forgetCells, run on a model change and on destruction, deletes
 * every registered cell.
 */
#include "platform/qt_readonly_table.h"

#include <QPointer>
#include <QWidget>

namespace corvane {

namespace {

// One cell, or (row -1) a column's heading. It asks its table for its text and place each
// time, so it stays right while the table's contents change under it.
class ReadOnlyCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    ReadOnlyCell(QWidget* widget, int row, int column)
        : m_widget(widget), m_row(row), m_column(column) {}

    // A cell whose row or column no longer fits the table's current counts, or whose widget is
    // gone, is invalid.
    bool isValid() const override {
        const ReadOnlyTableAccessible* t = owner();
        return t && m_column < t->columnCount() && m_row < t->rowCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        ReadOnlyTableAccessible* t = owner();
        return t ? t->window() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return m_widget ? QAccessible::queryAccessibleInterface(m_widget.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // Only the Name text is given; every other kind is empty.
    QString text(QAccessible::Text t) const override {
        const ReadOnlyTableAccessible* table = owner();
        return table && t == QAccessible::Name ? table->cellText(m_row, m_column) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const ReadOnlyTableAccessible* t = owner();
        return t ? t->cellRect(m_row, m_column) : QRect();
    }
    QAccessible::Role role() const override {
        return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        const ReadOnlyTableAccessible* t = owner();
        // A heading has no header of its own; a body cell's header is the heading of its column,
        // made through cell(-1, column).
        return t && m_row >= 0 ? QList<QAccessibleInterface*>{t->cell(-1, m_column)}
                               : QList<QAccessibleInterface*>{};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Looked up anew on each call instead of being stored; the cast yields null when the widget is
    // gone or its interface is not a ReadOnlyTableAccessible.
    ReadOnlyTableAccessible* owner() const {
        QAccessibleInterface* iface =
            m_widget ? QAccessible::queryAccessibleInterface(m_widget.data()) : nullptr;
        return iface ? dynamic_cast<ReadOnlyTableAccessible*>(iface) : nullptr;
    }

    // QPointer turns null when the widget is destroyed, and then every query above gives its empty
    // answer.
    QPointer<QWidget> m_widget;
    int m_row;
    int m_column;
};

// Cells are keyed by row and column; no drawn table here is this wide.
constexpr qint64 kColumnsInKey = 1024;

} // namespace

ReadOnlyTableAccessible::ReadOnlyTableAccessible(QWidget* widget)
    : QAccessibleWidget(widget, QAccessible::Table) {}

ReadOnlyTableAccessible::~ReadOnlyTableAccessible() {
    forgetCells();
}

QAccessibleInterface* ReadOnlyTableAccessible::cell(int row, int column) const {
    // The row is shifted by one so headings get keys too: row -1, column 3 gives 3; row 2, column
    // 5 gives 3 × 1024 + 5 = 3077.
    const qint64 key = (qint64{row} + 1) * kColumnsInKey + column;
    // accessibleInterface gives null for an id whose interface was already deleted; a new cell is
    // then made and its id overwrites the old one.
    if (auto it = m_cells.constFind(key); it != m_cells.constEnd())
        if (QAccessibleInterface* known = QAccessible::accessibleInterface(*it))
            return known;
    auto* made = new ReadOnlyCell(widget(), row, column);
    // The hash keeps only the id, which forgetCells uses to delete the cell.
    m_cells.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

void ReadOnlyTableAccessible::forgetCells() {
    for (QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
    m_cells.clear();
}

int ReadOnlyTableAccessible::childCount() const {
    // One extra row for the headings: 4 body rows of 7 columns give 35 children.
    return (rowCount() + 1) * columnCount();
}

QAccessibleInterface* ReadOnlyTableAccessible::child(int index) const {
    const int columns = columnCount();
    if (index < 0 || columns == 0 || index >= childCount())
        return nullptr;
    // Index 9 with 7 columns gives row 9 / 7 − 1 = 0, column 2; indexes 0 to 6 are the headings.
    return cell(index / columns - 1, index % columns);
}

int ReadOnlyTableAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // A cell's parent() is the widget's interface, so this pointer test accepts only cells of this
    // table.
    if (!child || child->parent() != this)
        return -1;
    const auto* c = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    // The inverse of child(): row 0, column 2 with 7 columns gives 9.
    return c ? (c->rowIndex() + 1) * columnCount() + c->columnIndex() : -1;
}

QAccessibleInterface* ReadOnlyTableAccessible::childAt(int x, int y) const {
    // Scans the headings first, then the rows in order, and returns the first cell whose rectangle
    // holds the point; only that cell is made.
    for (int row = -1; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column)
            if (cellRect(row, column).contains(x, y))
                return cell(row, column);
    return nullptr;
}

void* ReadOnlyTableAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* ReadOnlyTableAccessible::cellAt(int row, int column) const {
    // Headings (row -1) are kept out of cellAt; columnHeaderCells and child() reach them.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    return cell(row, column);
}

} // namespace corvane
