#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace corvane {

// A widget that draws a table itself (a calendar's month, a graph's values), as a table for
// screen readers: the column headings are row -1, and read-only cells are made when a client
// asks and kept until the contents change.
class ReadOnlyTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ReadOnlyTableAccessible(QWidget* widget);
    ~ReadOnlyTableAccessible() override;

    // A cell's text; row -1 is the column's heading.
    virtual QString cellText(int row, int column) const = 0;
    // Where the cell is drawn, in screen coordinates.
    virtual QRect cellRect(int row, int column) const = 0;

    // The cell interface for (row, column), row -1 for a heading; made on the first request.
    QAccessibleInterface* cell(int row, int column) const;
    // The contents changed: the cells made so far are gone.
    void forgetCells();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return cellText(-1, column); }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override { forgetCells(); }

private:
    mutable QHash<qint64, QAccessible::Id> m_cells;
};

} // namespace corvane
