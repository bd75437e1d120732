#pragma once

#include "graph/graph_form.h"

#include <QDialog>

#include <functional>
#include <map>

class QLineEdit;

namespace corvane {

// The graph area: draws the form's current graph whenever it is painted, at its own size.
class GraphArea : public QWidget {
public:
    GraphArea(QWidget* parent, GraphForm& form);
    GraphForm& form() const { return m_form; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GraphForm& m_form;
};

// "GraphDialog", bound to a GraphForm.
class GraphDialog : public QDialog {
public:
    GraphDialog(QWidget* parent, GraphForm& form);

    GraphArea* graphArea() const { return m_area; }
    QLineEdit* dateField(int id) const { return m_fields.at(id); }

private:
    void graphButton(int id);
    void checkField(int id);
    // Takes what was typed in the date fields that the form has not checked yet; false when a
    // text was refused.
    bool takeFields();
    void showForm();
    void applyFocus();

    GraphForm& m_form;
    GraphArea* m_area = nullptr;
    std::map<int, QLineEdit*> m_fields;
};

// Prints one graph page owned by the given window: drawPage is called with the printer's
// canvas, the page width and half the page height. False when printing failed.
using GraphPrinter =
    std::function<bool(QWidget* owner, const std::function<void(Canvas&, int, int)>& drawPage)>;

// Entries > Graph. The entries are left in date order; the caller sorts them back.
void RunGraphDialog(QWidget* parent, Host& host, DLL<Entry>& entries, Cents startingBalance,
                    const GraphPrinter& printer = {});

} // namespace corvane
