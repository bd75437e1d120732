#pragma once

#include "reconcile/reconcile_form.h"

#include <QDialog>
#include <QTableView>

#include <functional>

class QLabel;
class QPushButton;

namespace corvane {

class ReconcileListModel;

// One of the two lists: Space, a click in the tick column or a double click on a line toggles
// its tick; the context menu (also from the keyboard) ticks a run of lines and sorts.
class ReconcileTable : public QTableView {
public:
    ReconcileTable(ReconcileForm& form, ReconcileForm::List list, QWidget* parent);

    ReconcileForm::List list() const { return m_list; }
    ReconcileListModel* lines() const { return m_lines; }
    // Set by the dialog: a tick changed, ticks from the top to a line, a sort by a column.
    std::function<void(int row)> onToggle;
    std::function<void(int row)> onTickAllUpTo;
    std::function<void(ReconcileForm::Column column)> onSort;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    ReconcileForm& m_form;
    ReconcileForm::List m_list;
    ReconcileListModel* m_lines = nullptr;
    int m_pressedTickRow = -1; // a press in the tick column, toggled when released there
};

// The reconcile window, bound to a ReconcileForm: the two lists side by side, the totals beneath
// them, and the buttons.
class ReconcileDialog : public QDialog {
    Q_OBJECT

public:
    ReconcileDialog(QWidget* parent, ReconcileForm& form, const QString& accountName);

    ReconcileTable* table(ReconcileForm::List list) const { return m_tables[list]; }
    QLabel* difference() const { return m_difference; }

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggle(ReconcileForm::List list, int row);
    void tickAllUpTo(ReconcileForm::List list, int row);
    void tickAllInCurrentList();
    void sort(ReconcileForm::List list, ReconcileForm::Column column);
    void showTotals();
    // Says what a tick changed and the new difference, on the line that has the keyboard.
    void sayDifference(ReconcileForm::List list, const QString& change);
    void end(bool ended);

    ReconcileForm& m_form;
    ReconcileTable* m_tables[2] = {nullptr, nullptr};
    ReconcileForm::List m_lastList = ReconcileForm::Debits;
    QLabel* m_startValue = nullptr;
    QLabel* m_countLabel[2] = {nullptr, nullptr};
    QLabel* m_sumValue[2] = {nullptr, nullptr};
    QLabel* m_clearedValue = nullptr;
    QLabel* m_statementValue = nullptr;
    QLabel* m_difference = nullptr;
    QPushButton* m_finish = nullptr;
    QPushButton* m_finishAnyway = nullptr;
};

// Runs the window over the account window; the form then holds the outcome.
void RunReconcileDialog(QWidget* parent, ReconcileForm& form, const QString& accountName);

} // namespace corvane
