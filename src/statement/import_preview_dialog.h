#pragma once

#include "statement/import_preview_form.h"

#include <QDialog>
#include <QString>

#include <cstddef>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QTableView;

namespace corvane {

class ImportRowsModel;

// "Import Statement": the preview of an import, bound to an ImportPreviewForm. A table of the
// statement's lines with their decisions, the counts above it and the balances below; the
// decision of the selected lines is changed with the combo box under the table, the table's
// context menu (the Menu key) or a double click.
class ImportPreviewDialog : public QDialog {
    Q_OBJECT

public:
    ImportPreviewDialog(QWidget* parent, ImportPreviewForm& form);
    ~ImportPreviewDialog() override;

    // One entry of the decision box and of the context menu.
    struct Choice {
        ImportDecision decision;
        int candidate; // for Match
        QString text;
    };
    // What the line of the table's current row can be given.
    std::vector<Choice> choicesForCurrent() const;
    // Applies a choice: Add, Skip and Review to every selected line that can take it, Match to
    // the current line.
    void choose(const Choice& choice);

    QTableView* table() const { return m_table; }
    QComboBox* decisionBox() const { return m_decision; }
    QCheckBox* showImportedBox() const { return m_showImported; }
    QLabel* countsLabel() const { return m_counts; }
    QLabel* balanceLabel() const { return m_balance; }

    void accept() override;
    void reject() override;

private:
    std::vector<Choice> choicesFor(std::size_t row) const;
    // The form's row under the table's current index, if any.
    bool currentRow(std::size_t& row) const;
    std::vector<std::size_t> selectedRows() const;
    void currentChanged();
    void decisionPicked(int index);
    void showContextMenu(const QPoint& at, bool byMouse);
    void showImportedToggled(bool show);
    void refreshSummary();

    ImportPreviewForm& m_form;
    ImportRowsModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    QComboBox* m_decision = nullptr;
    QCheckBox* m_showImported = nullptr;
    QLabel* m_counts = nullptr;
    QLabel* m_balance = nullptr;
    std::vector<Choice> m_choices; // what the decision box holds now
    bool m_filling = false;
};

// Runs the preview; true when the user pressed OK (the form's changes() then say what to do).
bool RunImportPreviewDialog(QWidget* parent, ImportPreviewForm& form);

} // namespace corvane
