#include "graph/qt_graph_accessible.h"

#include "graph/graph_dialog.h"
#include "platform/qt_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

#include <optional>

namespace corvane {

namespace {

class GraphTableAccessible;

// One value of the graph's table, or (row -1) a column's heading.
class GraphCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    GraphCell(GraphArea* area, int row, int column) : m_area(area), m_row(row), m_column(column) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return m_area ? QAccessible::queryAccessibleInterface(m_area.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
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
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    GraphTableAccessible* owner() const;
    QPointer<GraphArea> m_area;
    int m_row;
    int m_column;
};

class GraphTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GraphTableAccessible(GraphArea* area)
        : QAccessibleWidget(area, QAccessible::Table), m_area(area) {}
    ~GraphTableAccessible() override { forget(); }

    const GraphTable& values() const {
        if (!m_values)
            m_values = m_area->form().table();
        return *m_values;
    }
    // Another graph: the values are read again, the old cells are gone.
    void forget() {
        m_values.reset();
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }
    QString cellText(int row, int column) const {
        const GraphTable& t = values();
        if (column < 0 || column >= static_cast<int>(t.headings.size()))
            return QString();
        if (row < 0)
            return FromAnsi(t.headings[static_cast<std::size_t>(column)]);
        if (row >= static_cast<int>(t.rows.size()))
            return QString();
        return FromAnsi(t.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const std::string& title = m_area->form().title();
            return m_area->form().currentGraph() == NoGraph ? QStringLiteral("Graph")
                                                            : FromAnsi(title);
        }
        if (t == QAccessible::Description) {
            if (m_area->form().currentGraph() == NoGraph)
                return QStringLiteral("No graph is shown");
            const int rows = rowCount();
            return QStringLiteral("%1 %2").arg(rows).arg(IsPieGraph(m_area->form().currentGraph())
                                                             ? QStringLiteral("slices")
                                                             : QStringLiteral("points"));
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return (rowCount() + 1) * columnCount(); }
    QAccessibleInterface* child(int index) const override {
        const int columns = columnCount();
        if (index < 0 || columns == 0 || index >= childCount())
            return nullptr;
        return cell(index / columns - 1, index % columns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || child->parent() != this)
            return -1;
        const auto* c = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
        return c ? (c->rowIndex() + 1) * columnCount() + c->columnIndex() : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return cell(row, column);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return cellText(-1, column); }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return static_cast<int>(values().headings.size()); }
    int rowCount() const override { return static_cast<int>(values().rows.size()); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override { forget(); }

    QAccessibleInterface* cell(int row, int column) const {
        const qint64 key = (qint64{row} + 1) * 8 + column;
        if (auto it = m_cells.constFind(key); it != m_cells.constEnd())
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(*it))
                return known;
        auto* made = new GraphCell(m_area, row, column);
        m_cells.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

private:
    GraphArea* m_area;
    mutable std::optional<GraphTable> m_values;
    mutable QHash<qint64, QAccessible::Id> m_cells;
};

GraphTableAccessible* GraphCell::owner() const {
    if (!m_area)
        return nullptr;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(m_area.data());
    return iface ? static_cast<GraphTableAccessible*>(iface->tableInterface()) : nullptr;
}

bool GraphCell::isValid() const {
    const GraphTableAccessible* table = owner();
    return table && m_column < table->columnCount() && m_row < table->rowCount();
}

QString GraphCell::text(QAccessible::Text t) const {
    const GraphTableAccessible* table = owner();
    return table && t == QAccessible::Name ? table->cellText(m_row, m_column) : QString();
}

QRect GraphCell::rect() const {
    // The values are not drawn as cells: they stand for the whole graph.
    return m_area ? QRect(m_area->mapToGlobal(QPoint(0, 0)), m_area->size()) : QRect();
}

QList<QAccessibleInterface*> GraphCell::columnHeaderCells() const {
    const GraphTableAccessible* table = owner();
    return table ? QList<QAccessibleInterface*>{table->cell(-1, m_column)}
                 : QList<QAccessibleInterface*>{};
}

QAccessibleInterface* MakeTable(const QString&, QObject* object) {
    if (auto* area = dynamic_cast<GraphArea*>(object))
        return new GraphTableAccessible(area);
    return nullptr;
}

} // namespace

namespace graph_accessibility {

void Install() {
    static const bool installed = [] {
        QAccessible::installFactory(&MakeTable);
        return true;
    }();
    (void)installed;
}

void GraphChanged(GraphArea* area) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(area);
    if (!iface || !iface->tableInterface())
        return;
    static_cast<GraphTableAccessible*>(iface->tableInterface())->forget();
    if (!QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent reset(area, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
    QAccessibleEvent name(area, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    QAccessibleEvent description(area, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
}

} // namespace graph_accessibility

} // namespace corvane
