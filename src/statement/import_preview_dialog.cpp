/*
 * Shows an ImportPreviewForm's rows in a table and lets the user change each line's decision. All
 * the state lives in the form: the dialog only reads it and calls its choose methods.
 * ImportRowsModel maps table rows to form rows through shownRows() and reads each cell's text from
 * the form whenever the cell is painted. After every choice, choose() marks all rows changed,
 * rebuilds the count and balance labels, and refills the decision box through currentChanged().
 * The box's entries (m_choices) are rebuilt for the current row each time, and m_filling keeps
 * that refill from being taken as a pick. OK and Cancel close the dialog only when the form's ok()
 * or cancel() returns true.
 */
#include "statement/import_preview_dialog.h"

#include "platform/qt_announce.h"
#include "platform/qt_contrast.h"
#include "platform/qt_dialog_parts.h"
#include "platform/qt_text.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <set>

namespace corvane {

namespace {

// The order of the table's columns. ColumnCount comes last, so it equals the number of columns; it
// sizes the model, and it must match the entries of kTitles in headerData.
enum Column {
    DateColumn,
    NumberColumn,
    PayeeColumn,
    AmountColumn,
    DecisionColumn,
    DetailColumn,
    ColumnCount
};

// Used for the Decision cell's background and for the count badges in refreshSummary, so a badge
// and the cells it counts share one colour. Error, and any value the switch does not name, falls
// through to the last colour.
QColor DecisionColour(ImportDecision decision) {
    switch (decision) {
    case ImportDecision::Add:
        return QColor(0xcc, 0xf0, 0xc4);
    case ImportDecision::Match:
        return QColor(0xc8, 0xdc, 0xff);
    case ImportDecision::Review:
        return QColor(0xff, 0xe0, 0x99);
    case ImportDecision::Skip:
        return QColor(0xe4, 0xe4, 0xe4);
    case ImportDecision::AlreadyImported:
        return QColor(0xd8, 0xd8, 0xe8);
    case ImportDecision::Error:
        break;
    }
    return QColor(0xff, 0xc8, 0xc8);
}

// The text colour of every cell in an Error row, not only the Decision cell.
const QColor kErrorText(0xc0, 0x00, 0x00);
const QColor kQuietText(0x4a, 0x4a, 0x4a); // quiet, and readable on every decision's colour

// Converts the form's ANSI text and then escapes it for the rich-text labels, so a character such
// as < or & in a payee shows as itself rather than as markup.
QString Escaped(const std::string& ansi) {
    return FromAnsi(ansi).toHtmlEscaped();
}

// The table, asking for its context menu with the place it should open at: under the pointer
// for a click, at the current line for the Menu key.
class PreviewTable : public QTableView {
public:
    // Set by the dialog; while it is empty, the table returns early and opens no menu.
    std::function<void(QPoint viewportPoint, bool byMouse)> onContextMenu;

    explicit PreviewTable(QWidget* parent) : QTableView(parent) {}

protected:
    // A mouse event gives the pointer's position mapped into the viewport. A key event gives the
    // bottom-left corner of the current cell, or the viewport's top-left corner when there is no
    // current cell, so the menu opens under the line it acts on.
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (!onContextMenu)
            return;
        const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
        QPoint at = viewport()->mapFromGlobal(event->globalPos());
        if (!byMouse) {
            const QRect current = visualRect(currentIndex());
            at = current.isValid() ? current.bottomLeft() : QPoint(0, 0);
        }
        onContextMenu(at, byMouse);
        event->accept();
    }
};

} // namespace

// The table's rows: the form's shown rows, read from the form whenever they are painted.
class ImportRowsModel : public QAbstractTableModel {
public:
    // Keeps a reference to the form and copies none of its rows, so the form must outlive the
    // model. It does, because the dialog holds the same form by reference.
    explicit ImportRowsModel(ImportPreviewForm& form, QObject* parent)
        : QAbstractTableModel(parent), m_form(form) {}

    // A flat table: an item with a valid parent has no rows or columns beneath it.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_form.shownRows().size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : ColumnCount;
    }

    // Turns a table row into an index among the form's rows. at() throws if the table row is past
    // the shown rows.
    std::size_t formRow(int tableRow) const {
        return m_form.shownRows().at(static_cast<std::size_t>(tableRow));
    }
    // The inverse of formRow, found by binary search. This relies on shownRows being in ascending
    // order, as updateShown builds it. With shown rows {0, 2, 5}, form row 5 gives table row 2,
    // and form row 3 (hidden) gives -1.
    int tableRow(std::size_t formRow) const {
        const auto& shown = m_form.shownRows();
        auto it = std::lower_bound(shown.begin(), shown.end(), formRow);
        return it != shown.end() && *it == formRow ? static_cast<int>(it - shown.begin()) : -1;
    }
    // Used when the set of shown rows changes, so that views drop their indexes and selection and
    // then read the new rows from the form.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    // The row count stays the same, but a choice can change rows other than the chosen one. For
    // example, freeing or taking a candidate changes another line's detail text. So the whole
    // range is reported as changed.
    void rowsChanged() {
        if (rowCount({}) > 0)
            emit dataChanged(index(0, 0), index(rowCount({}) - 1, ColumnCount - 1));
    }

    // Only the horizontal header has text. The section indexes kTitles directly, which is safe
    // because columnCount is ColumnCount.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* const kTitles[] = {"Date",   "Number",   "Payee",
                                              "Amount", "Decision", "Register entry"};
        return QString::fromLatin1(kTitles[section]);
    }

    // Every role first maps the table row to the form's row. Roles that are not handled get an
    // empty QVariant, which leaves Qt's default in place.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        const std::size_t row = formRow(index.row());
        const ImportRow& r = m_form.rows()[row];
        switch (role) {
        case Qt::DisplayRole:
            return text(row, r, index.column());
        case Qt::ToolTipRole:
            return toolTip(row, r);
        case Qt::TextAlignmentRole:
            if (index.column() == AmountColumn)
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            if (index.column() == DecisionColumn)
                return DecisionColour(r.decision);
            return {};
        case Qt::ForegroundRole:
            if (r.decision == ImportDecision::Error)
                return kErrorText;
            if (r.decision == ImportDecision::AlreadyImported)
                return kQuietText;
            return {};
        default:
            return {};
        }
    }

private:
    // The Payee column shows the memo when the payee is empty.
    QVariant text(std::size_t row, const ImportRow& r, int column) const {
        switch (column) {
        case DateColumn:
            return QString::fromStdString(ImportPreviewForm::DateText(r.line.date));
        case NumberColumn:
            return FromAnsi(r.line.checkNumber);
        case PayeeColumn:
            return FromAnsi(r.line.payee.empty() ? r.line.memo : r.line.payee);
        case AmountColumn:
            return QString::fromStdString(ImportPreviewForm::AmountText(r.line.amount));
        case DecisionColumn:
            return QString::fromStdString(DecisionText(r.decision));
        case DetailColumn:
            return FromAnsi(m_form.detailText(row));
        default:
            return {};
        }
    }

    // Payee, then memo, then the problem of an Error row, then each candidate, with a heading
    // before the first. trimmed() drops the leading newline when the payee is empty: an Error row
    // with no payee or memo gives just its problem.
    QVariant toolTip(std::size_t row, const ImportRow& r) const {
        QString tip = FromAnsi(r.line.payee);
        if (!r.line.memo.empty())
            tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + FromAnsi(r.line.memo);
        if (r.decision == ImportDecision::Error)
            tip += QStringLiteral("\n") + FromAnsi(r.problem);
        for (std::size_t k = 0; k < r.candidates.size(); ++k)
            tip += QStringLiteral("\n") +
                   (k == 0 ? QStringLiteral("Possible matches:\n") : QString()) +
                   QStringLiteral("  ") + FromAnsi(m_form.candidateText(row, k));
        return tip.trimmed();
    }

    ImportPreviewForm& m_form;
};

// Builds the whole dialog and then selects the first shown row. The form must outlive the dialog,
// since it is held by reference.
ImportPreviewDialog::ImportPreviewDialog(QWidget* parent, ImportPreviewForm& form)
    : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("ImportPreviewDialog"));
    setWindowTitle(QStringLiteral("Import Statement"));
    setSizeGripEnabled(true);

    const StatementAccount& account = m_form.account();
    // The count is of all the statement's lines, shown or hidden. One line gives "1 line in the
    // statement", and three give "3 lines in the statement".
    QString heading = QStringLiteral("%1 line%2 in the statement")
                          .arg(account.lines.size())
                          .arg(account.lines.size() == 1 ? QString() : QStringLiteral("s"));
    if (!account.description.empty())
        heading = FromAnsi(account.description) + QStringLiteral(": ") + heading;
    // An empty list says why.
    const ImportCounts counts = m_form.counts();
    // Lines imported before are hidden by default, so when they are all the lines the table is
    // empty, and this says why. The non-empty check keeps an empty statement from reading as 0 of
    // 0 imported.
    if (!account.lines.empty() &&
        static_cast<std::size_t>(counts.alreadyImported) == account.lines.size())
        heading += QStringLiteral(", every one of them imported before");
    auto* headingLabel = new QLabel(heading, this);

    m_counts = new QLabel(this);
    m_counts->setObjectName(ControlName(ImportPreviewForm::kCountsId));
    m_counts->setTextFormat(Qt::RichText);

    // The table's context-menu requests go to showContextMenu, for both the mouse and the Menu
    // key.
    m_model = new ImportRowsModel(m_form, this);
    auto* table = new PreviewTable(this);
    table->onContextMenu = [this](QPoint at, bool byMouse) { showContextMenu(at, byMouse); };
    m_table = table;
    m_table->setObjectName(ControlName(ImportPreviewForm::kTableId));
    m_table->setAccessibleName(QStringLiteral("Statement lines"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    UseReadableSelection(m_table);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false); // Tab leaves the table for the controls below
    m_table->setWordWrap(false);
    m_table->verticalHeader()->setVisible(false);
    // Rows are the font's height plus 6 pixels.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Widths from the texts the columns hold at most: measuring 10,000 rows would take longer
    // than the matching.
    const QFontMetrics metrics = m_table->fontMetrics();
    // Each sample's width plus 16 pixels, which leaves room for the cell's padding.
    auto widthOf = [&](const QString& sample) { return metrics.horizontalAdvance(sample) + 16; };
    m_table->setColumnWidth(DateColumn, widthOf(QStringLiteral("88/88/88")));
    m_table->setColumnWidth(NumberColumn, widthOf(QStringLiteral("Number")));
    // A payee of a typical length; longer ones are elided and shown whole in the tip.
    m_table->setColumnWidth(PayeeColumn, widthOf(QStringLiteral("PAYROLL ACME CORP 5521X")));
    m_table->setColumnWidth(AmountColumn, widthOf(QStringLiteral("-8888888.88")));
    m_table->setColumnWidth(DecisionColumn, widthOf(QStringLiteral("Already imported")));
    // At least about 110 characters wide and 14 rows high, so the table stays usable when the
    // dialog is made small.
    m_table->setMinimumWidth(widthOf(QString(110, QLatin1Char('n'))));
    m_table->setMinimumHeight(m_table->verticalHeader()->defaultSectionSize() * 14);

    auto* decisionLabel = new QLabel(QStringLiteral("&Decision for the selected lines:"), this);
    m_decision = new QComboBox(this);
    m_decision->setObjectName(ControlName(ImportPreviewForm::kDecisionId));
    // At least 40 characters wide, so that long Match texts are not cut off at once.
    m_decision->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_decision->setMinimumContentsLength(40);
    // The & in the label's text makes Alt+D move focus to the box.
    decisionLabel->setBuddy(m_decision);
    // Named by its label, not by the decision it shows (that is its value).
    m_decision->setAccessibleName(QStringLiteral("Decision for the selected lines"));

    m_showImported = new QCheckBox(QStringLiteral("Show &already imported lines"), this);
    m_showImported->setObjectName(ControlName(ImportPreviewForm::kShowImportedId));
    // Starts from the form's own setting, so the check box and the shown rows agree.
    m_showImported->setChecked(m_form.showAlreadyImported());

    m_balance = new QLabel(this);
    m_balance->setObjectName(ControlName(ImportPreviewForm::kBalanceId));
    m_balance->setTextFormat(Qt::RichText);

    QPushButton* ok = ControlButton(this, QStringLiteral("OK"), ImportPreviewForm::kOkId);
    // As the default button, OK takes Enter from anywhere in the dialog.
    ok->setDefault(true);
    QPushButton* cancel =
        ControlButton(this, QStringLiteral("Cancel"), ImportPreviewForm::kCancelId);
    QPushButton* help = ControlButton(this, QStringLiteral("Help"), ImportPreviewForm::kHelpId);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headingLabel);
    layout->addWidget(m_counts);
    layout->addWidget(m_table, 1);
    auto* decisionRow = new QHBoxLayout;
    decisionRow->addWidget(decisionLabel);
    decisionRow->addWidget(m_decision, 1);
    decisionRow->addSpacing(16);
    decisionRow->addWidget(m_showImported);
    layout->addLayout(decisionRow);
    layout->addWidget(m_balance);
    // Tab goes from the table to the decision box and then to the check box.
    QWidget::setTabOrder(m_table, m_decision);
    QWidget::setTabOrder(m_decision, m_showImported);
    layout->addLayout(ButtonRow(m_showImported, {ok, cancel, help}));

    // Clicks go through the overridden accept and reject, so the form can keep the dialog open.
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(help, &QPushButton::clicked, this, [this] { m_form.help(); });
    // A new current row refills the decision box with that line's choices.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { currentChanged(); });
    // activated is sent only for the user's own pick, not for setCurrentIndex during a refill.
    connect(m_decision, &QComboBox::activated, this, [this](int index) { decisionPicked(index); });
    connect(m_showImported, &QCheckBox::toggled, this,
            [this](bool show) { showImportedToggled(show); });
    // A double click opens the decision's choices.
    connect(m_table, &QTableView::doubleClicked, this, [this] {
        // The box is disabled on Error rows, so a double click there does nothing.
        if (!m_decision->isEnabled())
            return;
        m_decision->setFocus();
        m_decision->showPopup();
    });

    // The summary first, then the first shown row made current, then the box filled for it (an
    // empty table leaves the box blank and disabled).
    refreshSummary();
    if (m_model->rowCount({}) > 0)
        m_table->setCurrentIndex(m_model->index(0, 0));
    currentChanged();
    m_table->setFocus();
    // Wide enough for the register entry beside each line, within the screen.
    QSize size(std::max(sizeHint().width(), 1100), std::max(sizeHint().height(), 540));
    if (const QScreen* screen = parent ? parent->screen() : this->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    resize(size);
}

ImportPreviewDialog::~ImportPreviewDialog() = default;

// False when there is no current index, or when the index lies past the rows the model now has.
bool ImportPreviewDialog::currentRow(std::size_t& row) const {
    const QModelIndex index = m_table->currentIndex();
    if (!index.isValid() || index.row() >= m_model->rowCount({}))
        return false;
    row = m_model->formRow(index.row());
    return true;
}

// The set sorts the form rows and drops repeats, since a row comes once per selected row index.
// When nothing is selected, the current row is used, so a keyboard user with only a current line
// still acts on it.
std::vector<std::size_t> ImportPreviewDialog::selectedRows() const {
    std::set<std::size_t> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        rows.insert(m_model->formRow(index.row()));
    std::size_t current = 0;
    if (rows.empty() && currentRow(current))
        rows.insert(current);
    return {rows.begin(), rows.end()};
}

// An Error row gets one entry that only names its problem. A line imported before offers only to
// keep it or to add it again. Review is offered only to lines proposed for review, because
// chooseReview refuses any other line. A Review line with two candidates gets Review, Add, Match
// 0, Match 1 and Skip.
std::vector<ImportPreviewDialog::Choice> ImportPreviewDialog::choicesFor(std::size_t row) const {
    std::vector<Choice> choices;
    const ImportRow& r = m_form.rows()[row];
    if (!m_form.canChange(row))
        return {
            {ImportDecision::Error, -1,
             QStringLiteral("Error: not imported (") + FromAnsi(r.problem) + QStringLiteral(")")}};
    if (r.proposed == ImportDecision::AlreadyImported) {
        choices.push_back({ImportDecision::AlreadyImported, -1,
                           QStringLiteral("Already imported: not imported again")});
        choices.push_back({ImportDecision::Add, -1, QStringLiteral("Add it again")});
        return choices;
    }
    if (r.proposed == ImportDecision::Review)
        choices.push_back(
            {ImportDecision::Review, -1, QStringLiteral("Review: not imported until you decide")});
    choices.push_back({ImportDecision::Add, -1, QStringLiteral("Add as a new entry")});
    for (std::size_t k = 0; k < r.candidates.size(); ++k)
        choices.push_back({ImportDecision::Match, static_cast<int>(k),
                           QStringLiteral("Match ") + FromAnsi(m_form.candidateText(row, k))});
    choices.push_back({ImportDecision::Skip, -1, QStringLiteral("Skip: do not import")});
    return choices;
}

std::vector<ImportPreviewDialog::Choice> ImportPreviewDialog::choicesForCurrent() const {
    std::size_t row = 0;
    return currentRow(row) ? choicesFor(row) : std::vector<Choice>{};
}

// m_filling is true while the box is refilled, so that decisionPicked ignores it. The item shown
// is the one whose decision equals the line's; for Match it must also name the chosen candidate.
// When no entry fits, or there is no current row, the index stays -1 and the box shows nothing.
void ImportPreviewDialog::currentChanged() {
    m_filling = true;
    m_decision->clear();
    m_choices = choicesForCurrent();
    std::size_t row = 0;
    int current = -1;
    if (currentRow(row)) {
        const ImportRow& r = m_form.rows()[row];
        for (std::size_t i = 0; i < m_choices.size(); ++i) {
            m_decision->addItem(m_choices[i].text);
            if (m_choices[i].decision == r.decision &&
                (r.decision != ImportDecision::Match || m_choices[i].candidate == r.chosen))
                current = static_cast<int>(i);
        }
    }
    m_decision->setCurrentIndex(current);
    // The box is enabled only when there is a current row and the form lets its decision change.
    m_decision->setEnabled(currentRow(row) && m_form.canChange(row));
    m_filling = false;
}

// Ignores the refill in currentChanged and any index outside the choices now held.
void ImportPreviewDialog::decisionPicked(int index) {
    if (m_filling || index < 0 || static_cast<std::size_t>(index) >= m_choices.size())
        return;
    // The text is copied before choose(), because choose() ends by refilling m_choices.
    const QString picked = m_choices[static_cast<std::size_t>(index)].text;
    choose(m_choices[static_cast<std::size_t>(index)]);
    // Up and Down on the box change the decision at once: say what it is now and the counts.
    const ImportCounts c = m_form.counts();
    QStringList counts;
    for (auto [decision, count] :
         {std::pair{ImportDecision::Add, c.add}, std::pair{ImportDecision::Match, c.match},
          std::pair{ImportDecision::Review, c.review}, std::pair{ImportDecision::Skip, c.skip},
          std::pair{ImportDecision::AlreadyImported, c.alreadyImported},
          std::pair{ImportDecision::Error, c.error}})
        counts.append(QString::fromStdString(DecisionText(decision)) + QStringLiteral(": ") +
                      QString::number(count));
    // For example, "Add as a new entry. Add: 3, Match: 1, Review: 0, Skip: 2, Already imported: 5,
    // Error: 0".
    Announce(m_decision, picked + QStringLiteral(". ") + counts.join(QStringLiteral(", ")));
}

// A Match names one candidate of one line, so it applies only to the current line. The other
// decisions apply to every selected row, and the form refuses rows it cannot change: chooseReview
// refuses rows not proposed for review, so a mixed selection can be changed only in part.
void ImportPreviewDialog::choose(const Choice& choice) {
    std::size_t current = 0;
    if (choice.decision == ImportDecision::Match) {
        if (currentRow(current))
            m_form.chooseMatch(current, static_cast<std::size_t>(choice.candidate));
    } else {
        for (std::size_t row : selectedRows()) {
            switch (choice.decision) {
            case ImportDecision::Add:
                m_form.chooseAdd(row);
                break;
            case ImportDecision::Review:
                m_form.chooseReview(row);
                break;
            case ImportDecision::Skip:
            // The Already imported choice goes through chooseSkip, which keeps a line proposed as
            // already imported in that state.
            case ImportDecision::AlreadyImported:
                m_form.chooseSkip(row);
                break;
            default:
                break;
            }
        }
    }
    // Model, summary and box are refreshed after all the rows have changed, not once per row.
    m_model->rowsChanged();
    refreshSummary();
    currentChanged();
}

// A right click on a row outside the selection makes it current. A click on a selected row keeps
// the selection, so the choice applies to all of it.
void ImportPreviewDialog::showContextMenu(const QPoint& at, bool byMouse) {
    // A click on a line outside the selection makes it the one the menu is for.
    const QModelIndex index = byMouse ? m_table->indexAt(at) : QModelIndex();
    if (index.isValid() && !m_table->selectionModel()->isRowSelected(index.row(), {}))
        m_table->setCurrentIndex(index);
    const std::vector<Choice> choices = choicesForCurrent();
    std::size_t row = 0;
    // No menu for an Error row or when there is no current row.
    if (choices.empty() || !currentRow(row) || !m_form.canChange(row))
        return;
    QMenu menu(this);
    const ImportRow& r = m_form.rows()[row];
    for (const Choice& choice : choices) {
        QAction* action = menu.addAction(choice.text);
        // The line's decision now carries the check mark.
        action->setCheckable(true);
        action->setChecked(choice.decision == r.decision &&
                           (r.decision != ImportDecision::Match || choice.candidate == r.chosen));
        // Each action keeps its own copy of its choice, taken from the list built for this menu.
        connect(action, &QAction::triggered, this, [this, choice] { choose(choice); });
    }
    // Opens at the requested point in screen coordinates and waits until an action is picked or
    // the menu is dismissed.
    menu.exec(m_table->viewport()->mapToGlobal(at));
}

// The current form row is read before the reset, which drops the table's indexes. It stays current
// if it is still shown; otherwise the first shown row becomes current.
void ImportPreviewDialog::showImportedToggled(bool show) {
    std::size_t current = 0;
    const bool hadCurrent = currentRow(current);
    m_form.setShowAlreadyImported(show);
    m_model->reset();
    int row = hadCurrent ? m_model->tableRow(current) : -1;
    if (row < 0 && m_model->rowCount({}) > 0)
        row = 0;
    if (row >= 0)
        m_table->setCurrentIndex(m_model->index(row, 0));
    currentChanged();
}

// One badge per decision in a fixed order, each on its decision's colour, followed by the balance
// line.
void ImportPreviewDialog::refreshSummary() {
    const ImportCounts c = m_form.counts();
    auto part = [](ImportDecision decision, int count) {
        return QStringLiteral(
                   "<span style=\"background-color:%1\">&nbsp;%2: <b>%3</b>&nbsp;</span>")
            .arg(DecisionColour(decision).name(), QString::fromStdString(DecisionText(decision)))
            .arg(count);
    };
    m_counts->setText(part(ImportDecision::Add, c.add) + QStringLiteral(" &nbsp; ") +
                      part(ImportDecision::Match, c.match) + QStringLiteral(" &nbsp; ") +
                      part(ImportDecision::Review, c.review) + QStringLiteral(" &nbsp; ") +
                      part(ImportDecision::Skip, c.skip) + QStringLiteral(" &nbsp; ") +
                      part(ImportDecision::AlreadyImported, c.alreadyImported) +
                      QStringLiteral(" &nbsp; ") + part(ImportDecision::Error, c.error));
    // The form's text is escaped first, and the markup is added afterwards, so the added tags are
    // not escaped.
    QString balance = Escaped(m_form.balanceText());
    if (m_form.hasStatementBalance() && m_form.difference() != 0) {
        // The difference in red until the register agrees with the bank.
        const int at = balance.lastIndexOf(QStringLiteral("Difference:"));
        if (at >= 0)
            balance = balance.left(at) + QStringLiteral("<span style=\"color:#c00000\"><b>") +
                      balance.mid(at) + QStringLiteral("</b></span>");
    }
    // Groups of four spaces become non-breaking spaces, which keeps the gaps between the form's
    // sections that rich text would otherwise collapse.
    m_balance->setText(
        balance.replace(QStringLiteral("    "), QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;")));
}

// The dialog closes only when the form's ok() returns true.
void ImportPreviewDialog::accept() {
    if (m_form.ok())
        QDialog::accept();
}

// Likewise, the dialog closes only when the form's cancel() returns true.
void ImportPreviewDialog::reject() {
    if (m_form.cancel())
        QDialog::reject();
}

// Modal; the dialog lives on the stack for the length of exec().
bool RunImportPreviewDialog(QWidget* parent, ImportPreviewForm& form) {
    ImportPreviewDialog dialog(parent, form);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace corvane
