/*
 * Builds the Qt window for a GraphForm: a GraphArea that paints by asking the form to draw on a
 * canvas, six date fields, and a grid of buttons. The dialog keeps no graph state of its own: the
 * form holds the field texts, the focus and the current graph, and showForm copies them back to
 * the widgets after every change. Typed dates reach the form either when a field is left
 * (checkField) or, before a graph button acts, through takeFields, which stops at the first
 * refused field. RunGraphDialog lets the form print a page through a caller's printer.
 */
#include "graph/graph_dialog.h"

#include "graph/qt_graph_accessible.h"
#include "platform/qt_ansi_validator.h"
#include "platform/qt_canvas.h"
#include "platform/qt_dialog_parts.h"
#include "platform/qt_leave_check.h"
#include "platform/qt_text.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

GraphArea::GraphArea(QWidget* parent, GraphForm& form) : QWidget(parent), m_form(form) {
    graph_accessibility::Install();
    setObjectName(ControlName(GraphForm::kGraphAreaId));
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the background before paintEvent, so anything paintGraphArea leaves
    // unpainted keeps its old pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 220);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void GraphArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QtCanvas canvas(painter);
    m_form.paintGraphArea(canvas, width(), height());
}

GraphDialog::GraphDialog(QWidget* parent, GraphForm& form) : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("GraphDialog"));
    setWindowTitle(FromAnsi(m_form.title()));

    m_area = new GraphArea(this, m_form);

    // Month, day and year from left to right under each label.
    auto dateRow = [this](const QString& label, std::initializer_list<int> ids) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(label, this));
        auto* row = new QHBoxLayout;
        const char* const parts[] = {" month", " day", " year"};
        int part = 0;
        for (int id : ids) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(ControlName(id));
            // The ids come as month, day, year, so the names read, for example, "Start Date
            // month", "Start Date day", "Start Date year".
            edit->setAccessibleName(label + QString::fromLatin1(parts[part++ % 3]));
            RefuseNonAnsi(edit);
            edit->setMaxLength(8);
            // The box is sized for four digits plus 14 pixels of frame, though up to 8 characters
            // can be typed.
            edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 14);
            CheckOnLeaving(edit, [this, id] { checkField(id); });
            m_fields[id] = edit;
            row->addWidget(edit);
        }
        row->addStretch();
        column->addLayout(row);
        return column;
    };
    auto* dates = new QVBoxLayout;
    dates->addLayout(
        dateRow(QStringLiteral("Start Date"),
                {GraphForm::kStartMonthId, GraphForm::kStartDayId, GraphForm::kStartYearId}));
    dates->addSpacing(4);
    dates->addLayout(
        dateRow(QStringLiteral("End Date"),
                {GraphForm::kEndMonthId, GraphForm::kEndDayId, GraphForm::kEndYearId}));

    struct ButtonText {
        int id;
        const char* text;
    };
    const ButtonText lineButtons[] = {
        {GraphForm::kBalanceId, "Graph &Balance"},
        {GraphForm::kChecksId, "Graph &Checks"},
        {GraphForm::kDepositsId, "Graph &Deposits"},
        {GraphForm::kInterestId, "Graph &Interest"},
        {GraphForm::kATMId, "Graph &ATM Withdrawals"},
        {GraphForm::kWithdrawalsId, "Graph All &Withdrawals"},
    };
    const ButtonText otherButtons[] = {
        {GraphForm::kDebitsPieId, "Pie-D&ebits"},
        {GraphForm::kCreditsPieId, "Pie-C&redits"},
        {GraphForm::kPayeePieId, "Pie-P&ayee"},
        {GraphForm::kPrintId, "&Print"},
        {GraphForm::kHelpId, "&Help"},
        {GraphForm::kQuitId, "&Quit"},
    };
    auto* buttons = new QGridLayout;
    // The last date field created is the End year, so tabbing goes from it to the buttons in the
    // order they are added: the line graphs, then the pies, Print, Help and Quit.
    QWidget* previous = m_fields[GraphForm::kEndYearId];
    auto addButton = [&](const ButtonText& b, int row, int column) {
        QPushButton* button = ControlButton(this, QString::fromLatin1(b.text), b.id);
        buttons->addWidget(button, row, column);
        QWidget::setTabOrder(previous, button);
        previous = button;
        return button;
    };
    // Three rows: the line graphs in the first two columns, the pies in the third, the rest
    // in the fourth, so the dialog fits a small screen.
    for (int i = 0; i < 6; ++i) {
        // Rows come from i % 3 and columns from i / 3: Balance, Checks and Deposits fill column 0,
        // and Interest, ATM and All Withdrawals fill column 1.
        QPushButton* button = addButton(lineButtons[i], i % 3, i / 3);
        const int id = lineButtons[i].id;
        // As the default button, Balance is the one Enter presses.
        button->setDefault(id == GraphForm::kBalanceId);
        connect(button, &QPushButton::clicked, this, [this, id] { graphButton(id); });
    }
    for (int i = 0; i < 6; ++i) {
        QPushButton* button = addButton(otherButtons[i], i % 3, 2 + i / 3);
        const int id = otherButtons[i].id;
        // A button whose id names no graph gets its handler below, where it is found again by its
        // object name.
        if (GraphForm::KindOf(id) != NoGraph)
            connect(button, &QPushButton::clicked, this, [this, id] { graphButton(id); });
    }
    connect(findChild<QPushButton*>(ControlName(GraphForm::kPrintId)), &QPushButton::clicked, this,
            [this] { m_form.print(); });
    connect(findChild<QPushButton*>(ControlName(GraphForm::kHelpId)), &QPushButton::clicked, this,
            [this] { m_form.help(); });
    connect(findChild<QPushButton*>(ControlName(GraphForm::kQuitId)), &QPushButton::clicked, this,
            [this] { accept(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_area, 1);
    auto* controls = new QHBoxLayout;
    controls->addLayout(dates);
    controls->addSpacing(16);
    controls->addLayout(buttons, 1);
    layout->addLayout(controls);

    // Fills the fields from the form before the dialog first shows.
    showForm();
    resize(920, 640);
    m_area->setFocus();
}

void GraphDialog::showForm() {
    for (auto& [id, edit] : m_fields)
        if (edit->text() != FromAnsi(m_form.field(id)))
            edit->setText(FromAnsi(m_form.field(id)));
    setWindowTitle(FromAnsi(m_form.title()));
}

bool GraphDialog::takeFields() {
    for (auto& [id, edit] : m_fields) {
        std::string typed = ToAnsiLossy(edit->text());
        if (typed == m_form.field(id))
            continue;
        m_form.field(id) = typed;
        // After a refusal, showForm puts the form's texts back in every field, so text typed in
        // the fields not yet taken is replaced too.
        if (!m_form.leave(id)) {
            showForm();
            applyFocus();
            return false;
        }
    }
    showForm();
    return true;
}

void GraphDialog::graphButton(int id) {
    if (!takeFields())
        return;
    m_form.press(id);
    showForm();
    graph_accessibility::GraphChanged(m_area);
    // Drawn now, under a busy cursor: an account of many years takes a moment.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // repaint draws at once, inside the busy cursor; update would draw only after the cursor was
    // restored.
    m_area->repaint();
    QApplication::restoreOverrideCursor();
    // The graph area takes the focus once a graph is drawn, so the keys work on the dialog
    // again; a repaint alone never moves it.
    m_area->setFocus();
}

void GraphDialog::checkField(int id) {
    QLineEdit* edit = m_fields.at(id);
    // result() is nonzero once accept() has run, so leaving a field while the dialog closes checks
    // nothing.
    if (!isVisible() || result() != 0 || edit->hasFocus())
        return;
    m_form.field(id) = ToAnsiLossy(edit->text());
    // Unlike takeFields, the text is passed to leave even when it has not changed.
    const bool taken = m_form.leave(id);
    showForm();
    if (!taken)
        applyFocus();
}

void GraphDialog::applyFocus() {
    auto it = m_fields.find(m_form.focus());
    // When the form's focus names no date field, the focus stays where it is.
    if (it == m_fields.end())
        return;
    it->second->setFocus();
    it->second->selectAll();
}

void RunGraphDialog(QWidget* parent, Host& host, DLL<Entry>& entries, Cents startingBalance,
                    const GraphPrinter& printer) {
    GraphForm form(host, entries, startingBalance);
    GraphDialog dialog(parent, form);
    // Without a printer no print hook is set; the hook refers to the dialog and the printer, and
    // both live until exec returns.
    if (printer)
        form.printHook = [&dialog, &printer](GraphForm& f) {
            // The page is drawn by the form's HandleGraph on the printer's canvas, at the page
            // width and half its height.
            return printer(&dialog, [&f](Canvas& canvas, int width, int halfHeight) {
                f.HandleGraph(&canvas, width, halfHeight);
            });
        };
    dialog.exec();
}

} // namespace corvane
