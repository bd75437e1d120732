#include "graph/qt_graph_accessible.h"

#include "graph/graph_dialog.h"
#include "platform/qt_announce.h"
#include "platform/qt_readonly_table.h"
#include "platform/qt_text.h"

#include <QAccessible>
#include <QApplication>

#include <algorithm>

#include <optional>

namespace corvane {

namespace {

// The values of the graph shown: the plotted points (date and value) or the pie's slices.
class GraphTableAccessible : public ReadOnlyTableAccessible {
public:
    explicit GraphTableAccessible(GraphArea* area) : ReadOnlyTableAccessible(area), m_area(area) {}

    const GraphTable& values() const {
        if (!m_values)
            m_values = m_area->form().table();
        return *m_values;
    }
    // Another graph: the values are read again, the old cells are gone.
    void forget() {
        m_values.reset();
        forgetCells();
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
    int columnCount() const override { return static_cast<int>(values().headings.size()); }
    int rowCount() const override { return static_cast<int>(values().rows.size()); }
    QString cellText(int row, int column) const override {
        const GraphTable& t = values();
        if (column < 0 || column >= static_cast<int>(t.headings.size()))
            return QString();
        if (row < 0)
            return FromAnsi(t.headings[static_cast<std::size_t>(column)]);
        if (row >= static_cast<int>(t.rows.size()))
            return QString();
        return FromAnsi(t.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
    }
    // The values are not drawn as cells: they are laid over the graph as a grid of their own,
    // a place apart for each, so that a reader can move through them by where they are.
    QRect cellRect(int row, int column) const override {
        const int columns = std::max(1, columnCount()), rows = rowCount() + 1;
        const QRect area(m_area->mapToGlobal(QPoint(0, 0)), m_area->size());
        const int left = area.left() + area.width() * column / columns;
        const int right = area.left() + area.width() * (column + 1) / columns;
        const int top = area.top() + static_cast<int>(qint64{area.height()} * (row + 1) / rows);
        const int bottom = area.top() + static_cast<int>(qint64{area.height()} * (row + 2) / rows);
        return QRect(QPoint(left, top), QPoint(right - 1, std::max(top, bottom - 1)));
    }
    void modelChange(QAccessibleTableModelChangeEvent*) override { forget(); }

private:
    GraphArea* m_area;
    mutable std::optional<GraphTable> m_values;
};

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
    if (!AccessibilityListening())
        return;
    QAccessibleTableModelChangeEvent reset(area, QAccessibleTableModelChangeEvent::ModelReset);
    TellAccessibility(&reset);
    QAccessibleEvent name(area, QAccessible::NameChanged);
    TellAccessibility(&name);
    QAccessibleEvent description(area, QAccessible::DescriptionChanged);
    TellAccessibility(&description);
    // A new graph is said where the keyboard is (the button that drew it, as a rule).
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused->window() == area->window() && focused != area)
        Announce(focused, iface->text(QAccessible::Name) + QStringLiteral(", ") +
                              iface->text(QAccessible::Description));
}

} // namespace graph_accessibility

} // namespace corvane
