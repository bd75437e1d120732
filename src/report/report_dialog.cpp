/*
 * Shows the by-comment report of one account in a dialog: a row of choices (From, To, columns by
 * month or year, cleared only) above two tabs, the by-comment table and the entries-by-comment
 * list. The choices are loaded from settings when the dialog opens. Each edit is checked with
 * ChoicesProblem, saved and passed to compute, which rebuilds the ByCommentReport and the first
 * tab's table; the second tab's table is built only once that tab is shown, and m_entriesBuilt
 * records whether it is. Activating a figure lists the entries behind it in a second dialog, and
 * choosing an entry there or in the list stores its position and closes the report for
 * RunReportDialog to return. Copy, print and PDF use the table on screen, while CSV export always
 * writes the by-comment report.
 */
#include "report/report_dialog.h"

#include "export/export_file.h"
#include "export/export_text.h"
#include "model/file_identity.h"
#include "platform/ansi_text.h"
#include "platform/host.h"
#include "platform/qt_text.h"
#include "report/report_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvane {

namespace {

constexpr int kHelpTopic = 900;
constexpr const char* kCaption = "Report";
// Column 0 of each tree item carries, under this role, the index of its ReportLine in the table it
// was filled from; in the entries-behind list it carries the entry's 1-based position instead.
constexpr int kLineRole = Qt::UserRole + 1;

// A Date's fields may name a day its month lacks, such as 2/31, so the day is clamped to the
// month's last: 2/31/2025 becomes February 1 plus 27 days, 2/28/2025.
QDate ToQDate(const Date& d) {
    QDate q(d.year, d.month, 1);
    return q.addDays(std::min(d.day, q.daysInMonth()) - 1);
}

// A QDate is always a real calendar day, so its fields are copied without any check.
Date FromQDate(const QDate& q) {
    return Date{q.year(), q.month(), q.day()};
}

// Slot p points at the p-th entry that forEach visits and slot 0 stays null, so the 1-based
// positions that entriesBehind returns index this vector directly.
std::vector<const Entry*> EntriesAt(const DLL<Entry>& entries) {
    std::vector<const Entry*> at(static_cast<std::size_t>(entries.count()) + 1, nullptr);
    std::size_t p = 0;
    entries.forEach([&](const Entry& e) { at[++p] = &e; });
    return at;
}

} // namespace

// The widgets are all created before setChoices runs, because setChoices writes into the editors
// and compute fills both trees and reads the current tab.
ReportDialog::ReportDialog(QWidget* parent, Host& host, const ReportRequest& request)
    : QDialog(parent), m_host(host), m_request(request) {
    setObjectName(QStringLiteral("ReportDialog"));
    setWindowTitle(QStringLiteral("Report - ") + FromAnsi(request.accountName));
    auto* layout = new QVBoxLayout(this);

    auto* choices = new QHBoxLayout;
    m_from = new QDateEdit(this);
    m_to = new QDateEdit(this);
    for (QDateEdit* edit : {m_from, m_to}) {
        edit->setDisplayFormat(QStringLiteral("M/d/yyyy"));
        edit->setCalendarPopup(true);
        // The editors accept the same span of years as QDate, and ChoicesProblem then rejects what
        // the report's calendar cannot hold.
        edit->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    }
    m_from->setAccessibleName(QStringLiteral("From"));
    m_to->setAccessibleName(QStringLiteral("To"));
    auto* fromLabel = new QLabel(QStringLiteral("&From:"), this);
    fromLabel->setBuddy(m_from);
    auto* toLabel = new QLabel(QStringLiteral("&To:"), this);
    toLabel->setBuddy(m_to);
    m_by = new QComboBox(this);
    m_by->addItems({QStringLiteral("Month"), QStringLiteral("Year")});
    auto* byLabel = new QLabel(QStringLiteral("Columns &by:"), this);
    byLabel->setBuddy(m_by);
    m_cleared = new QCheckBox(QStringLiteral("C&leared entries only"), this);
    auto* thisYear = new QPushButton(QStringLiteral("Whole &Year"), this);
    thisYear->setToolTip(QStringLiteral("January to December of the year of From"));
    choices->addWidget(fromLabel);
    choices->addWidget(m_from);
    choices->addWidget(toLabel);
    choices->addWidget(m_to);
    choices->addWidget(thisYear);
    choices->addSpacing(12);
    choices->addWidget(byLabel);
    choices->addWidget(m_by);
    choices->addSpacing(12);
    choices->addWidget(m_cleared);
    choices->addStretch(1);
    layout->addLayout(choices);
    m_problem = new QLabel(this);
    m_problem->setVisible(false);
    layout->addWidget(m_problem);

    m_tabs = new QTabWidget(this);
    m_table = new QTreeWidget(this);
    m_list = new QTreeWidget(this);
    for (QTreeWidget* tree : {m_table, m_list}) {
        tree->setAlternatingRowColors(true);
        tree->setUniformRowHeights(true);
        tree->setSelectionBehavior(QAbstractItemView::SelectItems);
        tree->header()->setStretchLastSection(false);
        // Both trees send activation to one handler, which tells them apart by item->treeWidget().
        connect(tree, &QTreeWidget::itemActivated, this,
                [this](QTreeWidgetItem* item, int column) { showEntriesBehind(item, column); });
    }
    m_tabs->addTab(m_table, QString::fromLatin1(kByCommentTitle));
    m_tabs->addTab(m_list, QString::fromLatin1(kEntriesByCommentTitle));
    // The entries list is built the first time its tab is shown after a compute, so a report that
    // is only looked at by comment never builds it.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1 && !m_entriesBuilt) {
            m_entries = EntriesByCommentTable(*m_report, m_request.entries, m_request.accountName);
            fillTree(m_list, m_entries);
            m_entriesBuilt = true;
        }
    });
    layout->addWidget(m_tabs, 1);

    auto* buttons = new QDialogButtonBox(this);
    // Each action button calls its slot with no arguments; Close is added separately so that it
    // rejects the dialog.
    auto add = [&](const char* text, auto slot) {
        QPushButton* b =
            buttons->addButton(QString::fromLatin1(text), QDialogButtonBox::ActionRole);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    add("&Print...", [this] { printReport(false); });
    add("P&DF...", [this] { printReport(true); });
    add("&Copy", [this] { copyTable(); });
    add("&Export CSV...", [this] { exportCsv(); });
    add("&Help", [this] { m_host.help(kHelpTopic); });
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The saved choices are shown before the change signals are connected, so filling the editors
    // computes the report once, through setChoices, and saves nothing.
    m_choices = LoadReportChoices(request.configDirectory, host.today());
    setChoices(m_choices);
    connect(m_from, &QDateEdit::dateChanged, this, [this] { choicesEdited(); });
    connect(m_to, &QDateEdit::dateChanged, this, [this] { choicesEdited(); });
    connect(m_by, &QComboBox::currentIndexChanged, this, [this] { choicesEdited(); });
    connect(m_cleared, &QCheckBox::toggled, this, [this] { choicesEdited(); });
    // m_setting hides the change of From, so a passing range such as From 1/1/2026 with To still
    // at an earlier date is neither reported as a problem nor saved. Only the change of To then
    // reads both editors and computes. For example, From 6/15/2026 and To 3/1/2027 become 1/1/2026
    // and 12/31/2026.
    connect(thisYear, &QPushButton::clicked, this, [this] {
        const int year = m_from->date().year();
        m_setting = true;
        m_from->setDate(QDate(year, 1, 1));
        m_setting = false;
        m_to->setDate(QDate(year, 12, 31));
    });
    resize(1200, 600);
}

ReportDialog::~ReportDialog() = default;

// With m_setting raised, the four editor changes do not each run choicesEdited. m_choices is
// stored and the report computed once at the end.
void ReportDialog::setChoices(const ReportChoices& choices) {
    m_setting = true;
    m_from->setDate(ToQDate(choices.from));
    m_to->setDate(ToQDate(choices.to));
    m_by->setCurrentIndex(choices.by == ReportPeriod::Year ? 1 : 0);
    m_cleared->setChecked(choices.clearedOnly);
    m_setting = false;
    m_choices = choices;
    compute();
}

// Invalid choices only show the problem and return. m_choices, the saved settings and both tables
// keep the last valid choices until the user corrects the editors.
void ReportDialog::choicesEdited() {
    if (m_setting)
        return;
    ReportChoices c;
    c.from = FromQDate(m_from->date());
    c.to = FromQDate(m_to->date());
    c.by = m_by->currentIndex() == 1 ? ReportPeriod::Year : ReportPeriod::Month;
    c.clearedOnly = m_cleared->isChecked();
    if (const std::string problem = ChoicesProblem(c); !problem.empty()) {
        m_problem->setText(FromAnsi(problem));
        m_problem->setVisible(true);
        return;
    }
    m_problem->setVisible(false);
    m_choices = c;
    SaveReportChoices(m_request.configDirectory, c);
    compute();
}

// m_report is replaced first because both tables and every later entriesBehind call read it. The
// list is cleared and rebuilt at once only if its tab is current, since currentChanged will not
// fire for a tab that is already shown.
void ReportDialog::compute() {
    std::unique_ptr<BusyIndicator> busy;
    if (m_request.entries.count() >= 200000)
        busy = m_host.busy(std::string(), false);
    m_report =
        std::make_unique<ByCommentReport>(m_request.entries, m_request.startingBalance, m_choices);
    m_byComment = ByCommentTable(*m_report, m_request.accountName);
    fillTree(m_table, m_byComment);
    m_entriesBuilt = false;
    m_list->clear();
    if (m_tabs->currentIndex() == 1) {
        m_entries = EntriesByCommentTable(*m_report, m_request.entries, m_request.accountName);
        fillTree(m_list, m_entries);
        m_entriesBuilt = true;
    }
}

// Lines are taken in order, and a line's parentLine must name an earlier line, because it indexes
// the items already made. A line without a parentLine goes under the latest Section line, or to
// the top when it is itself a Section. Cell k goes to column k + 1 after the label, and every line
// but a plain Row is bold across all columns.
void ReportDialog::fillTree(QTreeWidget* tree, const ReportTable& table) {
    tree->clear();
    QStringList headings;
    for (const std::string& h : table.headings)
        headings << FromAnsi(h);
    tree->setColumnCount(static_cast<int>(headings.size()));
    tree->setHeaderLabels(headings);
    tree->setAccessibleName(FromAnsi(table.title));
    tree->setAccessibleDescription(FromAnsi(table.subtitle));
    std::vector<QTreeWidgetItem*> items;
    items.reserve(table.lines.size());
    QTreeWidgetItem* section = nullptr;
    for (std::size_t i = 0; i < table.lines.size(); ++i) {
        const ReportLine& line = table.lines[i];
        QTreeWidgetItem* parent =
            line.parentLine >= 0 ? items[static_cast<std::size_t>(line.parentLine)]
                                 : (line.kind == ReportLine::Kind::Section ? nullptr : section);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, FromAnsi(line.label));
        item->setData(0, kLineRole, static_cast<int>(i));
        for (std::size_t k = 0; k < line.cells.size(); ++k) {
            const int column = static_cast<int>(k) + 1;
            item->setText(column, FromAnsi(line.cells[k]));
            const bool left = k < table.leftAligned.size() && table.leftAligned[k];
            item->setTextAlignment(column,
                                   (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            // A screen reader on a figure reads its row and column headings with it.
            item->setData(
                column, Qt::AccessibleDescriptionRole,
                QStringLiteral("%1, %2: %3")
                    .arg(FromAnsi(line.label), headings[column], FromAnsi(line.cells[k])));
        }
        if (line.kind != ReportLine::Kind::Row) {
            QFont bold = item->font(0);
            bold.setBold(true);
            for (int c = 0; c < tree->columnCount(); ++c)
                item->setFont(c, bold);
        }
        if (line.kind == ReportLine::Kind::Section)
            section = item;
        items.push_back(item);
    }
    tree->expandAll();
    for (int c = 0; c < tree->columnCount(); ++c)
        tree->resizeColumnToContents(c);
}

// Until the list has been built, Copy and Print fall back to the by-comment table even with the
// list's tab selected.
const ReportTable& ReportDialog::shownTable() const {
    return m_tabs->currentIndex() == 1 && m_entriesBuilt ? m_entries : m_byComment;
}

// Only lines of the by-comment table that carry a figure have entries behind them. The clicked
// column replaces the figure's column: columns 1 to periodColumns give periods 0 onward, while the
// label column and the columns after the periods (Total, Average) give -1, every period. With 12
// periods, column 5 gives period 4 and column 13 gives -1.
std::vector<std::int32_t> ReportDialog::entriesBehind(QTreeWidgetItem* item, int column) const {
    if (!item || item->treeWidget() != m_table)
        return {};
    const int index = item->data(0, kLineRole).toInt();
    const ReportLine& line = m_byComment.lines[static_cast<std::size_t>(index)];
    if (!line.figure)
        return {};
    ReportFigure figure = *line.figure;
    figure.column = column >= 1 && column - 1 < m_byComment.periodColumns ? column - 1 : -1;
    return m_report->entriesBehind(m_request.entries, figure);
}

// In the entries list, a line with a position above zero goes straight to that entry, and other
// lines do nothing. In the table, a figure opens the entries-behind dialog, titled with its row
// label and, for a column past the label, that column's heading.
void ReportDialog::showEntriesBehind(QTreeWidgetItem* item, int column) {
    if (!item)
        return;
    QTreeWidget* tree = item->treeWidget();
    const int index = item->data(0, kLineRole).toInt();
    if (tree == m_list) {
        const ReportLine& line = m_entries.lines[static_cast<std::size_t>(index)];
        if (line.position > 0)
            goTo(line.position);
        return;
    }
    const ReportLine& line = m_byComment.lines[static_cast<std::size_t>(index)];
    if (!line.figure)
        return;
    QString title = item->text(0);
    if (column >= 1)
        title += QStringLiteral(", ") + tree->headerItem()->text(column);
    if (const auto chosen =
            RunEntriesBehindDialog(this, m_request.entries, entriesBehind(item, column), title))
        goTo(*chosen);
}

// Recording the position and accepting closes the report, so RunReportDialog can return the entry
// to the caller.
void ReportDialog::goTo(std::int32_t position) {
    m_chosen = position;
    accept();
}

// The clipboard gets the table on screen as tab-separated text, in the same order as the tree.
void ReportDialog::copyTable() {
    QApplication::clipboard()->setText(QString::fromUtf8(TableTabText(shownTable())));
}

namespace {

// Asks where a report goes; nothing when the user cancels.
std::optional<FileChoice> AskTarget(Host& host, const char* title, const char* filterName,
                                    const char* extension) {
    FileDialogRequest dialog;
    dialog.title = title;
    dialog.filterName = filterName;
    dialog.filterPattern = std::string("*.") + extension;
    dialog.defaultExtension = extension;
    // The save dialog itself asks before an existing file is replaced; what is refused as an
    // account file is left to the writer below.
    dialog.promptOverwrite = true;
    return host.saveFileDialog(dialog);
}

} // namespace

// Returns true only when the file was written. A cancelled choice returns false without a message.
bool ReportDialog::exportCsv() {
    const std::optional<FileChoice> choice = AskTarget(m_host, "Export Report", "CSV Files", "csv");
    if (!choice)
        return false;
    const std::string title = FileNameToAnsi(choice->title);
    // The export writer refuses an account file, by its name or its first line, through links.
    switch (WriteExportFile(choice->path, ByCommentCsv(*m_report))) {
    case ExportWrite::Written:
        return true;
    case ExportWrite::AccountFile:
        m_host.messageBox(title + " is an account file.  A report is never written over an "
                                  "account; please choose a name ending in .csv.",
                          kCaption, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    case ExportWrite::Failed:
        break;
    }
    m_host.messageBox("Could not write file " + title, kCaption, MessageButtons::Ok,
                      MessageIcon::Warning);
    return false;
}

// Without a print callback in the request, both Print and PDF do nothing and return false.
// Printing passes an empty path, and PDF passes the chosen file.
bool ReportDialog::printReport(bool pdf) {
    if (!m_request.print)
        return false;
    std::string path;
    if (pdf) {
        const std::optional<FileChoice> choice =
            AskTarget(m_host, "Save Report as PDF", "PDF Files", "pdf");
        if (!choice)
            return false;
        // A chosen name ending in .cor is refused by its name alone, before anything is written.
        if (choice->path.ends_with(".cor")) {
            m_host.messageBox(FileNameToAnsi(choice->title) +
                                  " is an account file.  Please choose a name ending in .pdf.",
                              kCaption, MessageButtons::Ok, MessageIcon::Warning);
            return false;
        }
        path = choice->path;
    }
    const TablePages pages(shownTable());
    if (m_request.print(this, pages, path))
        return true;
    m_host.messageBox("Could not print the report", kCaption, MessageButtons::Ok,
                      MessageIcon::Warning);
    return false;
}

// positions must be 1-based positions in entries, each from 1 to entries.count(), because each one
// indexes the vector from EntriesAt unchecked. Entries of the Out section show a minus sign, while
// the sum below adds AmountCents as returned.
std::optional<std::int32_t> RunEntriesBehindDialog(QWidget* parent, const DLL<Entry>& entries,
                                                   const std::vector<std::int32_t>& positions,
                                                   const QString& title) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("EntriesBehindDialog"));
    dialog.setWindowTitle(QStringLiteral("Entries - ") + title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QTreeWidget(&dialog);
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(true);
    list->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Check"),
                           QStringLiteral("Comment"), QStringLiteral("Amount"),
                           QStringLiteral("Cleared")});
    list->setAccessibleName(QStringLiteral("Entries of ") + title);
    const std::vector<const Entry*> at = EntriesAt(entries);
    Cents sum = 0;
    for (std::int32_t p : positions) {
        const Entry& e = *at[static_cast<std::size_t>(p)];
        const Cents amount = AmountCents(e.amount.view());
        sum = AddCents(sum, amount);
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, FromAnsi(e.month.str() + "/" + e.day.str() + "/" + e.year.str()));
        item->setText(1, FromAnsi(e.type == Check ? e.checkNumber.str()
                                                  : std::string(NamesOf(e.type).exportName)));
        item->setText(2, FromAnsi(e.comment.str()));
        item->setText(3, FromAnsi((SectionOf(e.type) == ReportSection::Out ? "-" : "") +
                                  DecimalText(amount)));
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(4, e.cleared ? QStringLiteral("Yes") : QStringLiteral("No"));
        // The position is kept on the item so the chosen row can be returned after the dialog
        // closes.
        item->setData(0, kLineRole, p);
    }
    for (int c = 0; c < 5; ++c)
        list->resizeColumnToContents(c);
    layout->addWidget(list, 1);
    layout->addWidget(new QLabel(QStringLiteral("%1 entries, %2 in all")
                                     .arg(positions.size())
                                     .arg(QString::fromLatin1(DecimalText(sum))),
                                 &dialog));
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* go =
        buttons->addButton(QStringLiteral("&Go to Entry"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Close);
    go->setEnabled(false);
    QObject::connect(list, &QTreeWidget::currentItemChanged, go,
                     [go](QTreeWidgetItem* current) { go->setEnabled(current != nullptr); });
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QTreeWidget::itemActivated, &dialog, &QDialog::accept);
    // Making the first entry current enables Go to Entry at once, so Enter goes to it.
    if (!positions.empty())
        list->setCurrentItem(list->topLevelItem(0));
    dialog.resize(560, 360);
    // Closing or cancelling returns nothing, and so does an accept with no current item.
    if (dialog.exec() != QDialog::Accepted || !list->currentItem())
        return std::nullopt;
    return list->currentItem()->data(0, kLineRole).toInt();
}

// The report runs modally, and afterwards the caller gets chosenEntry(), the position that goTo
// recorded when an entry was chosen.
std::optional<std::int32_t> RunReportDialog(QWidget* parent, Host& host,
                                            const ReportRequest& request) {
    ReportDialog dialog(parent, host, request);
    dialog.exec();
    return dialog.chosenEntry();
}

} // namespace corvane
