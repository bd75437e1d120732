/*
 * Shows a ReconcileForm as a modal dialog with a debits table, a credits table, the running totals
 * and the finishing buttons. Each ReconcileTable owns a ReconcileListModel that reads its rows
 * from the form on demand and never changes the form itself. Space, clicks, double clicks, the
 * context menu and the accessibility toggle action all end in the table's onToggle, onTickAllUpTo
 * or onSort callbacks. The dialog sets these callbacks so that they change the form, tell the
 * model which rows changed or that the order was reset, redraw the totals and announce the result.
 * The form is held by reference, so it must outlive the dialog.
 */
#include "reconcile/reconcile_dialog.h"

#include "platform/qt_announce.h"
#include "platform/qt_contrast.h"
#include "platform/qt_dialog_parts.h"
#include "platform/qt_text.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace corvane {

namespace {

using List = ReconcileForm::List;
using Column = ReconcileForm::Column;

// Indexed by List, as are the other two-element arrays here, so Debits and Credits serve as
// indexes 0 and 1.
const char* const kListNames[2] = {"Payments and other debits", "Deposits and other credits"};

// The caption of a total, kept on its label: the label's accessible name is the caption and
// the value, so that a screen reader finds the number with its meaning.
const char* const kCaption = "caption";

// The caption property must already be set. For example, caption "Difference" and value "12.50"
// give the accessible name "Difference: 12.50".
void ShowTotal(QLabel* label, const QString& value) {
    label->setText(value);
    label->setAccessibleName(label->property(kCaption).toString() + QStringLiteral(": ") + value);
}

// Lines after the statement date are shaded, as a pencil mark on paper would set them apart.
const QColor kAfterShade(255, 246, 204);

// The tick column is drawn by the item view but toggled only through the table (and the
// accessibility toggle action, which goes through the model), never by the delegate itself:
// the table decides what a click, a double click and Space do.
class TickDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Returning false stops the base delegate from flipping the check box on a click, which would
    // toggle a line a second time besides the table's own handling.
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&,
                     const QModelIndex&) override {
        return false;
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The option is const, so its palette is changed on a copy.
        QStyleOptionViewItem item(option);
        // The list without the focus shows its line quietly, so that it is plain which list
        // Space and "Tick all up to here" act on.
        if (item.widget && !item.widget->hasFocus() && (item.state & QStyle::State_Selected)) {
            // A grey highlight for the list without focus; the delegate checks focus at paint
            // time, which is why the table repaints on focus changes.
            item.palette.setColor(QPalette::Highlight, QColor(212, 212, 212));
            // Normal text colour keeps the line readable on the light grey.
            item.palette.setColor(QPalette::HighlightedText, item.palette.color(QPalette::Text));
        }
        QStyledItemDelegate::paint(painter, item, index);
    }
};

} // namespace

// The lines of one list, read from the form for the rows the view shows.
class ReconcileListModel : public QAbstractTableModel {
public:
    ReconcileListModel(ReconcileForm& form, List list, QObject* parent)
        : QAbstractTableModel(parent), m_form(form), m_list(list) {}

    std::function<void(int row)> onToggle; // a tick changed through setData

    int rowCount(const QModelIndex& parent) const override {
        // A flat table: no item has child rows.
        return parent.isValid() ? 0 : static_cast<int>(m_form.rowCount(m_list));
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : ReconcileForm::ColumnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        // A row at or beyond the form's current count gives no data.
        if (!index.isValid() || static_cast<std::size_t>(index.row()) >= m_form.rowCount(m_list))
            return {};
        const auto row = static_cast<std::size_t>(index.row());
        const auto column = static_cast<Column>(index.column());
        switch (role) {
        case Qt::DisplayRole:
            // The tick column shows only its check box, no text.
            return column == ReconcileForm::ColTick
                       ? QVariant()
                       : QVariant(FromAnsi(m_form.cellText(m_list, row, column)));
        case Qt::CheckStateRole:
            if (column != ReconcileForm::ColTick)
                return {};
            return m_form.ticked(m_list, row) ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            // Number and amount are right-aligned so that their digits line up.
            if (column == ReconcileForm::ColAmount || column == ReconcileForm::ColNumber)
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            if (m_form.afterStatement(m_list, row))
                return kAfterShade;
            return {};
        case Qt::ToolTipRole:
            if (m_form.afterStatement(m_list, row))
                return QStringLiteral("Dated after the statement date, and already cleared");
            return {};
        case Qt::AccessibleDescriptionRole:
            // What a tick of this line changed, said while the line has the keyboard.
            return AnnouncedText(
                ItemCell(qobject_cast<QAbstractItemView*>(QObject::parent()), index));
        case Qt::AccessibleTextRole:
            // Screen readers hear the tick as words instead of a check state.
            if (column == ReconcileForm::ColTick)
                return m_form.ticked(m_list, row) ? QStringLiteral("Cleared")
                                                  : QStringLiteral("Not cleared");
            if (column == ReconcileForm::ColDate && m_form.afterStatement(m_list, row))
                return FromAnsi(m_form.cellText(m_list, row, column)) +
                       QStringLiteral(", after the statement date");
            return {};
        default:
            return {};
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        // Only the check state of the tick column can be set; anything else is refused.
        if (role != Qt::CheckStateRole || index.column() != ReconcileForm::ColTick ||
            !index.isValid())
            return false;
        const bool on = value.toInt() == Qt::Checked;
        // The form is not changed here. A request that matches the current tick does nothing but
        // still reports success, and a real change goes through the same callback as a key press.
        if (on != m_form.ticked(m_list, static_cast<std::size_t>(index.row())) && onToggle)
            onToggle(index.row());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // No ItemIsEditable, so no cell can open an editor.
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == ReconcileForm::ColTick)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* const names[] = {"Cleared", "Date", "Number", "Comment", "Amount"};
        return section >= 0 && section < ReconcileForm::ColumnCount
                   ? QString::fromLatin1(names[section])
                   : QVariant();
    }

    // An empty range (first > last) emits nothing; each changed line is refreshed across all
    // columns.
    void linesChanged(int first, int last) {
        if (first <= last)
            emit dataChanged(index(first, 0), index(last, ReconcileForm::ColumnCount - 1));
    }
    // After sorting any row may hold another line, so the whole model is reset. This also clears
    // the current index, which sort restores afterwards.
    void reordered() {
        beginResetModel();
        endResetModel();
    }

private:
    ReconcileForm& m_form;
    List m_list;
};

ReconcileTable::ReconcileTable(ReconcileForm& form, List list, QWidget* parent)
    : QTableView(parent), m_form(form), m_list(list) {
    setObjectName(ControlName(list == ReconcileForm::Debits ? ReconcileForm::kIdDebits
                                                            : ReconcileForm::kIdCredits));
    setAccessibleName(QString::fromLatin1(kListNames[list]));
    m_lines = new ReconcileListModel(form, list, this);
    // The model's toggle is forwarded through the table's onToggle, read at call time, so the
    // dialog can set that callback after construction.
    m_lines->onToggle = [this](int row) {
        if (onToggle)
            onToggle(row);
    };
    setModel(m_lines);
    setItemDelegate(new TickDelegate(this));
    UseReadableSelection(this);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false); // Tab leaves the list, as in any dialog
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    // A hundred thousand lines: every line the same height, nothing measured from the contents.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every line gets one fixed height, font height plus 6.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(ReconcileForm::ColDate, Qt::AscendingOrder);
    header->setHighlightSections(false);
    const QFontMetrics metrics = fontMetrics();
    auto width = [&metrics](const char* text) {
        // Each fixed column gets the width of its widest expected text plus a margin.
        return metrics.horizontalAdvance(QString::fromLatin1(text)) + 28;
    };
    header->resizeSection(ReconcileForm::ColTick, width("Cleared"));
    header->resizeSection(ReconcileForm::ColDate, width("00/00/00"));
    header->resizeSection(ReconcileForm::ColNumber, width("Number"));
    header->resizeSection(ReconcileForm::ColAmount, width("000000.00"));
    // The comment column takes the leftover width. Turning off last-section stretch keeps Amount
    // at its set width.
    header->setSectionResizeMode(ReconcileForm::ColComment, QHeaderView::Stretch);
    header->setStretchLastSection(false);
    // The dialog decides the direction and puts the indicator back for columns that do not sort.
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        if (onSort)
            onSort(static_cast<Column>(section));
    });
}

// Repainting lets the delegate switch between the focused highlight and the grey one.
void ReconcileTable::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    viewport()->update(); // the selected line takes the highlight
}

void ReconcileTable::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void ReconcileTable::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Space with no modifier is always consumed, even with no current line, so the base view never
    // acts on it.
    if (key == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        if (currentIndex().isValid() && onToggle)
            onToggle(currentIndex().row());
        event->accept();
        return;
    }
    // Ignoring Return passes it up to the dialog's default button, which is Finish only while
    // balanced.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->ignore(); // the dialog's default button
        return;
    }
    QTableView::keyPressEvent(event);
}

void ReconcileTable::mousePressEvent(QMouseEvent* event) {
    // A toggle is armed only by a left press in the tick column; the release decides whether it
    // fires.
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressedTickRow = event->button() == Qt::LeftButton && index.isValid() &&
                               index.column() == ReconcileForm::ColTick
                           ? index.row()
                           : -1;
    QTableView::mousePressEvent(event);
}

void ReconcileTable::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Cleared before the base handler runs, so a stale press can never fire on a later release.
    const int pressed = m_pressedTickRow;
    m_pressedTickRow = -1;
    QTableView::mouseReleaseEvent(event);
    // Pressing on the tick of row 4 and releasing on row 5 toggles nothing.
    if (event->button() == Qt::LeftButton && pressed >= 0 && index.isValid() &&
        index.row() == pressed && index.column() == ReconcileForm::ColTick && onToggle)
        onToggle(pressed);
}

QModelIndex ReconcileTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // Lines, not cells: Home and End go to the first and last line.
    const int rows = model()->rowCount();
    // std::max guards against column -1 when there is no current index.
    if ((action == MoveHome || action == MoveEnd) && rows > 0)
        return model()->index(action == MoveHome ? 0 : rows - 1,
                              std::max(0, currentIndex().column()));
    return QTableView::moveCursor(action, modifiers);
}

void ReconcileTable::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // The release that ends a double click is no click of its own.
    m_pressedTickRow = -1;
    QTableView::mouseDoubleClickEvent(event);
    // In the tick column the first click of the two has toggled already.
    if (event->button() == Qt::LeftButton && index.isValid() &&
        index.column() != ReconcileForm::ColTick && onToggle)
        onToggle(index.row());
}

void ReconcileTable::contextMenuEvent(QContextMenuEvent* event) {
    // A keyboard-opened menu acts on the current line and opens at its centre; a mouse-opened one
    // acts on the line under the pointer.
    QModelIndex index =
        event->reason() == QContextMenuEvent::Mouse ? indexAt(event->pos()) : currentIndex();
    QPoint at = event->globalPos();
    if (event->reason() != QContextMenuEvent::Mouse && index.isValid())
        at = viewport()->mapToGlobal(visualRect(index).center());
    // The line the menu acts on becomes current, so announcements made afterwards speak from that
    // line.
    if (index.isValid())
        setCurrentIndex(index);
    QMenu menu(this);
    QAction* toggle = menu.addAction(QStringLiteral("Toggle &Tick\tSpace"));
    QAction* tickAll = menu.addAction(QStringLiteral("Tick &all up to here"));
    toggle->setEnabled(index.isValid());
    tickAll->setEnabled(index.isValid());
    menu.addSeparator();
    QAction* byDate = menu.addAction(QStringLiteral("Sort by &Date"));
    QAction* byNumber = menu.addAction(QStringLiteral("Sort by &Number"));
    QAction* byAmount = menu.addAction(QStringLiteral("Sort by A&mount"));
    // exec blocks until the menu closes and gives null when it is dismissed.
    QAction* chosen = menu.exec(at);
    if (!chosen)
        return;
    // The sort items stay enabled without a line, because sorting needs none.
    if (chosen == toggle && onToggle)
        onToggle(index.row());
    else if (chosen == tickAll && onTickAllUpTo)
        onTickAllUpTo(index.row());
    else if (onSort && (chosen == byDate || chosen == byNumber || chosen == byAmount))
        onSort(chosen == byDate     ? ReconcileForm::ColDate
               : chosen == byNumber ? ReconcileForm::ColNumber
                                    : ReconcileForm::ColAmount);
}

ReconcileDialog::ReconcileDialog(QWidget* parent, ReconcileForm& form, const QString& accountName)
    : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("ReconcileDialog"));
    setWindowTitle(QStringLiteral("Reconcile - ") + accountName);

    auto* statement = new QLabel(FromAnsi(m_form.statementText()), this);
    QFont bold = statement->font();
    bold.setBold(true);
    statement->setFont(bold);

    auto* lists = new QHBoxLayout;
    // The & accelerators, together with setBuddy below, let Alt+D and Alt+C move focus to the
    // tables.
    const char* labels[2] = {"Payments and other &debits", "Deposits and other &credits"};
    for (List list : {ReconcileForm::Debits, ReconcileForm::Credits}) {
        auto* table = new ReconcileTable(m_form, list, this);
        // Each lambda captures its own list, so both tables share the dialog's handlers.
        table->onToggle = [this, list](int row) { toggle(list, row); };
        table->onTickAllUpTo = [this, list](int row) { tickAllUpTo(list, row); };
        table->onSort = [this, list](Column column) { sort(list, column); };
        // "Tick all up to here" acts on the list last in use.
        table->installEventFilter(this);
        m_tables[list] = table;
        auto* label = new QLabel(QString::fromLatin1(labels[list]), this);
        label->setBuddy(table);
        auto* column = new QVBoxLayout;
        column->addWidget(label);
        column->addWidget(table, 1);
        lists->addLayout(column, 1);
    }

    auto* notes = new QHBoxLayout;
    if (m_form.afterStatementCount() > 0) {
        auto* shade = new QLabel(QStringLiteral("Shaded lines are dated after the statement date "
                                                "and already cleared: untick them unless they "
                                                "are on this statement."),
                                 this);
        shade->setObjectName(QStringLiteral("ReconcileShadeNote"));
        shade->setWordWrap(true);
        notes->addWidget(shade, 1);
    }
    // For n = 1 this reads "1 entry of unknown type is not listed: they move no balance."
    if (m_form.unknownLeftOut() > 0) {
        const std::int32_t n = m_form.unknownLeftOut();
        auto* unknown = new QLabel(QString::number(n) +
                                       (n == 1 ? QStringLiteral(" entry of unknown type is")
                                               : QStringLiteral(" entries of unknown type are")) +
                                       QStringLiteral(" not listed: they move no balance."),
                                   this);
        unknown->setObjectName(QStringLiteral("ReconcileUnknownNote"));
        notes->addWidget(unknown);
    }

    // The totals, always in view beneath the lists.
    auto* totals = new QGridLayout;
    // The caption is stored on the label so that ShowTotal can rebuild the accessible name each
    // time the value changes.
    auto valueLabel = [this](const QString& accessible) {
        auto* value = new QLabel(this);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setProperty(kCaption, accessible);
        value->setAccessibleName(accessible);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(
            value->fontMetrics().horizontalAdvance(QStringLiteral("-000000.00")));
        return value;
    };
    auto nameLabel = [this](const QString& text) { return new QLabel(text, this); };
    m_startValue = valueLabel(QStringLiteral("Starting balance"));
    // Left empty here; showTotals writes the cleared counts into them.
    m_countLabel[ReconcileForm::Debits] = nameLabel(QString());
    m_sumValue[ReconcileForm::Debits] = valueLabel(QStringLiteral("Cleared debits"));
    m_countLabel[ReconcileForm::Credits] = nameLabel(QString());
    m_sumValue[ReconcileForm::Credits] = valueLabel(QStringLiteral("Cleared credits"));
    m_clearedValue = valueLabel(QStringLiteral("Cleared balance"));
    m_statementValue = valueLabel(QStringLiteral("Statement ending balance"));
    m_difference = valueLabel(QStringLiteral("Difference"));
    m_difference->setObjectName(ControlName(ReconcileForm::kIdDifference));
    m_difference->setFont(bold);
    auto* differenceName = nameLabel(QStringLiteral("Difference:"));
    differenceName->setFont(bold);
    totals->addWidget(nameLabel(QStringLiteral("Starting balance:")), 0, 0);
    totals->addWidget(m_startValue, 0, 1);
    totals->addWidget(m_countLabel[ReconcileForm::Debits], 0, 3);
    totals->addWidget(m_sumValue[ReconcileForm::Debits], 0, 4);
    totals->addWidget(m_countLabel[ReconcileForm::Credits], 1, 3);
    totals->addWidget(m_sumValue[ReconcileForm::Credits], 1, 4);
    totals->addWidget(nameLabel(QStringLiteral("Cleared balance:")), 0, 6);
    totals->addWidget(m_clearedValue, 0, 7);
    totals->addWidget(nameLabel(QStringLiteral("Statement ending balance:")), 1, 6);
    totals->addWidget(m_statementValue, 1, 7);
    totals->addWidget(differenceName, 2, 6);
    totals->addWidget(m_difference, 2, 7);
    // Columns 2 and 5 stay empty as gaps between the groups, and column 8 stretches to keep the
    // totals packed to the left.
    totals->setColumnMinimumWidth(2, 24);
    totals->setColumnMinimumWidth(5, 24);
    totals->setColumnStretch(8, 1);

    QPushButton* tickAll =
        ControlButton(this, QStringLiteral("&Tick all up to here"), ReconcileForm::kIdTickAll);
    m_finish = ControlButton(this, QStringLiteral("&Finish"), ReconcileForm::kIdFinish);
    m_finishAnyway =
        ControlButton(this, QStringLiteral("Finish &Anyway"), ReconcileForm::kIdFinishAnyway);
    QPushButton* later =
        ControlButton(this, QStringLiteral("Finish &Later"), ReconcileForm::kIdFinishLater);
    QPushButton* cancel = ControlButton(this, QStringLiteral("Cancel"), ReconcileForm::kIdCancel);
    QPushButton* help = ControlButton(this, QStringLiteral("&Help"), ReconcileForm::kIdHelp);
    // With auto-default off, Return never goes to whichever button has focus; only Finish is made
    // default, in showTotals.
    for (QPushButton* b : {tickAll, m_finish, m_finishAnyway, later, cancel, help})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(tickAll);
    buttons->addStretch();
    for (QPushButton* b : {m_finish, m_finishAnyway, later, cancel, help})
        buttons->addWidget(b);
    // Tab: the debits, the credits, then the buttons from left to right.
    setTabOrder(m_tables[ReconcileForm::Debits], m_tables[ReconcileForm::Credits]);
    // Each button is chained after the one before it, starting from the credits.
    QWidget* previous = m_tables[ReconcileForm::Credits];
    for (QPushButton* b : {tickAll, m_finish, m_finishAnyway, later, cancel, help}) {
        setTabOrder(previous, b);
        previous = b;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(statement);
    layout->addLayout(lists, 1);
    layout->addLayout(notes);
    layout->addLayout(totals);
    layout->addLayout(buttons);

    connect(tickAll, &QPushButton::clicked, this, [this] { tickAllInCurrentList(); });
    // The form's methods report whether the reconciliation ended; the dialog closes only when one
    // does.
    connect(m_finish, &QPushButton::clicked, this, [this] { end(m_form.finish()); });
    connect(m_finishAnyway, &QPushButton::clicked, this, [this] { end(m_form.finishAnyway()); });
    connect(later, &QPushButton::clicked, this, [this] { end(m_form.finishLater()); });
    // Cancel goes through the reject override, so the form can keep the dialog open.
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(help, &QPushButton::clicked, this, [this] { m_form.help(); });

    resize(1040, 640);
    // The debits start with the focus on their first line; the credits get a current line
    // when the focus first goes there.
    ReconcileTable* debits = m_tables[ReconcileForm::Debits];
    // An empty debits list has no current line until the user adds one.
    if (debits->model()->rowCount() > 0)
        debits->setCurrentIndex(debits->model()->index(0, ReconcileForm::ColTick));
    debits->setFocus();
    // Also sets the first enabled state of Finish and Finish Anyway.
    showTotals();
}

bool ReconcileDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only focus changes are noted; every event still goes on to the base filter.
    if (event->type() == QEvent::FocusIn)
        for (List list : {ReconcileForm::Debits, ReconcileForm::Credits})
            if (watched == m_tables[list])
                m_lastList = list;
    return QDialog::eventFilter(watched, event);
}

void ReconcileDialog::toggle(List list, int row) {
    if (row < 0)
        return;
    // The form changes first; the row repaint, the totals and the announcement all read the new
    // state from it.
    m_form.toggle(list, static_cast<std::size_t>(row));
    m_tables[list]->lines()->linesChanged(row, row);
    showTotals();
    ReconcileTable* table = m_tables[list];
    if (AccessibilityListening()) {
        if (QAccessibleInterface* tick =
                ItemCell(table, table->model()->index(row, ReconcileForm::ColTick))) {
            // The state passed marks which flags changed, here the checked flag, not its new
            // value.
            QAccessible::State checked;
            checked.checked = true;
            QAccessibleStateChangeEvent event(tick, checked);
            TellAccessibility(&event);
        }
    }
    const bool ticked = m_form.ticked(list, static_cast<std::size_t>(row));
    // showTotals ran above, so the announced difference is the new one.
    sayDifference(list, ticked ? QStringLiteral("Cleared") : QStringLiteral("Not cleared"));
}

void ReconcileDialog::sayDifference(List list, const QString& change) {
    ReconcileTable* table = m_tables[list];
    // Spoken only while an accessibility client listens and this table has the keyboard.
    if (!AccessibilityListening() || !table->hasFocus())
        return;
    Announce(ItemCell(table, table->currentIndex()),
             change + QStringLiteral(". Difference: ") + m_difference->text());
}

void ReconcileDialog::tickAllUpTo(List list, int row) {
    if (row < 0)
        return;
    m_form.tickAllUpTo(list, static_cast<std::size_t>(row));
    // Rows 0 to row are refreshed; the form decides which of them actually changed.
    m_tables[list]->lines()->linesChanged(0, row);
    showTotals();
    // For example "7 lines cleared. Difference: 0.00", where 7 is the list's whole cleared count.
    sayDifference(list, QStringLiteral("%1 lines cleared").arg(m_form.clearedCount(list)));
}

void ReconcileDialog::tickAllInCurrentList() {
    ReconcileTable* table = m_tables[m_lastList];
    table->setFocus(); // first, so that the line with the keyboard says what changed
    if (table->currentIndex().isValid())
        tickAllUpTo(m_lastList, table->currentIndex().row());
}

void ReconcileDialog::sort(List list, Column column) {
    ReconcileTable* table = m_tables[list];
    QHeaderView* header = table->horizontalHeader();
    // Restoring the indicator undoes the header's own move to the clicked column.
    if (!ReconcileForm::Sortable(column)) {
        // Only date, number and amount sort; the indicator stays where the order is.
        header->setSortIndicator(m_form.sortColumn(list), m_form.sortAscending(list)
                                                              ? Qt::AscendingOrder
                                                              : Qt::DescendingOrder);
        return;
    }
    // The same column flips direction, and a new column starts ascending: Date ascending clicked
    // again gives descending.
    const bool ascending = m_form.sortColumn(list) == column ? !m_form.sortAscending(list) : true;
    // The current line stays current wherever it goes.
    const QModelIndex current = table->currentIndex();
    // The entry, not the row, is remembered, because sorting moves rows; the 0 is unused when no
    // line is current.
    const std::size_t entry =
        current.isValid() ? m_form.entryIndex(list, static_cast<std::size_t>(current.row())) : 0;
    m_form.sortBy(list, column, ascending);
    // Reset after the form reorders and before the current index is restored, since the reset
    // clears it.
    table->lines()->reordered();
    header->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (current.isValid()) {
        const QModelIndex again = table->model()->index(
            static_cast<int>(m_form.rowOfEntry(list, entry)), current.column());
        table->setCurrentIndex(again);
        table->scrollTo(again);
    }
}

void ReconcileDialog::showTotals() {
    ShowTotal(m_startValue, FromAnsi(FormatWideMoney(m_form.startingBalance())));
    const char* names[2] = {"Cleared debits (%1)", "Cleared credits (%1)"};
    for (List list : {ReconcileForm::Debits, ReconcileForm::Credits}) {
        // The caption carries the count, so it is stored again before ShowTotal: 3 cleared debits
        // give "Cleared debits (3):".
        const QString caption = QString::fromLatin1(names[list]).arg(m_form.clearedCount(list));
        m_countLabel[list]->setText(caption + QLatin1Char(':'));
        m_sumValue[list]->setProperty(kCaption, caption);
        ShowTotal(m_sumValue[list], FromAnsi(FormatWideMoney(m_form.clearedSum(list))));
    }
    ShowTotal(m_clearedValue, FromAnsi(FormatWideMoney(m_form.clearedBalance())));
    ShowTotal(m_statementValue, FromAnsi(FormatWideMoney(m_form.statementBalance())));
    ShowTotal(m_difference, FromAnsi(FormatWideMoney(m_form.difference())));
    const bool balanced = m_form.balanced();
    QPalette palette = m_difference->palette();
    // The difference turns red while unbalanced; Finish and Finish Anyway are never enabled
    // together.
    palette.setColor(QPalette::WindowText,
                     balanced ? this->palette().color(QPalette::WindowText) : QColor(200, 0, 0));
    m_difference->setPalette(palette);
    m_finish->setEnabled(balanced);
    m_finishAnyway->setEnabled(!balanced);
    // Return finishes once the statement agrees, and never finishes it anyway.
    m_finish->setDefault(balanced);
}

void ReconcileDialog::end(bool ended) {
    // When the form reports false the dialog stays open.
    if (ended)
        QDialog::accept();
}

void ReconcileDialog::reject() {
    // Escape and closing the window also come here; when the form declines, the dialog stays open.
    if (m_form.cancel())
        QDialog::reject();
}

void RunReconcileDialog(QWidget* parent, ReconcileForm& form, const QString& accountName) {
    ReconcileDialog dialog(parent, form, accountName);
    // The result of exec is not used; the outcome stays in the form.
    dialog.exec();
}

} // namespace corvane
