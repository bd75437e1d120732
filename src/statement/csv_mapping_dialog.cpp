/*
 * A Qt dialog where the user sets how a bank's CSV file is read, while all state and decisions
 * stay in the CsvMappingForm m_form. Every control starts from the form's current value, and every
 * change is passed back to it. A change to the encoding, delimiter, skipped lines or header row
 * calls refill, which rebuilds the column choices and the table of the file's rows; any other
 * change calls only refresh, which updates which controls show, the notice and the import preview.
 * Each control is named by ControlName(id), so control(id) finds it again when accept has to move
 * the focus.
 */
#include "statement/csv_mapping_dialog.h"

#include "platform/qt_ansi_validator.h"
#include "platform/qt_dialog_parts.h"
#include "platform/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace corvane {

namespace {

using Column = CsvMappingForm::Column;

// Ties a column role to the form's control id and to its label text; the '&' marks the label's
// keyboard mnemonic, and the label's buddy is the combo.
struct ColumnControl {
    Column column;
    int id;
    const char* label;
};

// The constructor, refill and refresh all walk this table. A row added here gets its combo, label,
// signal connection and visibility without further code, and the rows keep this order in the form.
const ColumnControl kColumnControls[] = {
    {Column::Date, CsvMappingForm::kIdDateColumn, "&Date:"},
    {Column::Amount, CsvMappingForm::kIdAmountColumn, "Am&ount:"},
    {Column::Direction, CsvMappingForm::kIdDirectionColumn, "Debit/credit &indicator:"},
    {Column::Debit, CsvMappingForm::kIdDebitColumn, "De&bit (money out):"},
    {Column::Credit, CsvMappingForm::kIdCreditColumn, "&Credit (money in):"},
    {Column::Check, CsvMappingForm::kIdCheckColumn, "Check n&umber:"},
    {Column::Payee, CsvMappingForm::kIdPayeeColumn, "&Payee:"},
    {Column::Memo, CsvMappingForm::kIdMemoColumn, "&Memo:"},
};

// Cells are enabled but neither selectable nor editable, since the flags hold only ItemIsEnabled.
QTableWidgetItem* cell(const std::string& text) {
    auto* item = new QTableWidgetItem(FromAnsi(text));
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// Shared setup for the file table and the preview table. The vertical header stays visible because
// refill and refresh label each row with its line number.
QTableWidget* makeTable(QWidget* parent, int id) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(ControlName(id));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->verticalHeader()->setVisible(true);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    table->setMinimumHeight(150);
    return table;
}

// Columns as wide as their texts, within reason: a long memo does not push the others away.
void fitColumns(QTableWidget* table) {
    table->resizeColumnsToContents();
    // The cap is 40 widths of 'x' in the table's font; for example, if 'x' is 7 pixels wide, no
    // column grows past 280 pixels.
    const int widest = table->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40;
    for (int c = 0; c < table->columnCount(); ++c)
        if (table->columnWidth(c) > widest)
            table->setColumnWidth(c, widest);
}

} // namespace

// m_form is built from the bytes, the starting mapping and the profile name before any control
// exists, so every control below can read its first value from the form.
CsvMappingDialog::CsvMappingDialog(Host& host, std::string bytes, const CsvMapping& start,
                                   const std::string& profileName, QWidget* parent)
    : QDialog(parent), m_form(host, std::move(bytes), start, profileName) {
    setObjectName(QStringLiteral("CsvMappingDialog"));
    setWindowTitle(QString::fromLatin1(kImportStatementCaption));

    // How the file is split.
    auto* fileBox = new QGroupBox(QStringLiteral("The file"), this);
    auto* fileForm = new QFormLayout(fileBox);
    m_encoding =
        addCombo(CsvMappingForm::kIdEncoding, CsvMappingForm::EncodingChoices(), m_form.encoding());
    m_delimiter = addCombo(CsvMappingForm::kIdDelimiter, CsvMappingForm::DelimiterChoices(),
                           m_form.delimiter());
    // The range matches kCsvSkipLimit, the most preamble lines a mapping allows.
    m_skip = new QSpinBox(this);
    m_skip->setObjectName(ControlName(CsvMappingForm::kIdSkipLines));
    m_skip->setRange(0, kCsvSkipLimit);
    m_skip->setValue(m_form.skipLines());
    m_header = new QCheckBox(QStringLiteral("First row &names the columns"), this);
    m_header->setObjectName(ControlName(CsvMappingForm::kIdHeaderRow));
    m_header->setChecked(m_form.headerRow());
    // Returns the label so that the column rows can hide the label together with its combo.
    auto addRow = [this](QFormLayout* form, const char* text, QWidget* field) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setBuddy(field);
        form->addRow(label, field);
        return label;
    };
    addRow(fileForm, "&Encoding:", m_encoding);
    addRow(fileForm, "&Separator:", m_delimiter);
    addRow(fileForm, "&Lines to skip at the top:", m_skip);
    fileForm->addRow(m_header);

    // Which column is what.
    auto* columnBox = new QGroupBox(QStringLiteral("The columns"), this);
    auto* columnForm = new QFormLayout(columnBox);
    m_amountMode = addCombo(CsvMappingForm::kIdAmountMode, CsvMappingForm::AmountModeChoices(),
                            m_form.amountMode());
    addRow(columnForm, "Amounts &given as:", m_amountMode);
    // Each column role gets a combo filled from the same choice list, and both the combo and its
    // label are stored by role so refill and refresh can reach them.
    for (const ColumnControl& c : kColumnControls) {
        QComboBox* combo = addCombo(c.id, m_form.columnChoices(), m_form.column(c.column));
        m_columns[c.column] = combo;
        m_columnLabels[c.column] = addRow(columnForm, c.label, combo);
    }
    m_reverse =
        new QCheckBox(QStringLiteral("Money out shows as a plus: &reverse the signs"), this);
    m_reverse->setObjectName(ControlName(CsvMappingForm::kIdReverseSigns));
    m_reverse->setChecked(m_form.reverseSigns());
    columnForm->addRow(m_reverse);

    // How dates and amounts are written.
    auto* formatBox = new QGroupBox(QStringLiteral("Dates and amounts"), this);
    auto* formatForm = new QFormLayout(formatBox);
    m_dateOrder = addCombo(CsvMappingForm::kIdDateOrder, CsvMappingForm::DateOrderChoices(),
                           m_form.dateOrder());
    m_decimalMark = addCombo(CsvMappingForm::kIdDecimalMark, CsvMappingForm::DecimalMarkChoices(),
                             m_form.decimalMark());
    m_name = new QLineEdit(FromAnsi(m_form.profileName()), this);
    m_name->setObjectName(ControlName(CsvMappingForm::kIdProfileName));
    m_name->setMaxLength(static_cast<int>(CsvMappingForm::kProfileNameLength));
    m_name->setPlaceholderText(QStringLiteral("optional, for the command line"));
    RefuseNonAnsi(m_name);
    addRow(formatForm, "Da&te order:", m_dateOrder);
    addRow(formatForm, "Decimal mar&k:", m_decimalMark);
    addRow(formatForm, "Remember &as:", m_name);

    m_file = makeTable(this, CsvMappingForm::kIdFileTable);
    m_preview = makeTable(this, CsvMappingForm::kIdPreviewTable);
    // Six fixed columns, in the same order as the texts array in refresh; the two must change
    // together.
    m_preview->setColumnCount(6);
    m_preview->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Amount"),
                                          QStringLiteral("Check"), QStringLiteral("Payee"),
                                          QStringLiteral("Memo"), QStringLiteral("Problem")});
    m_notice = new QLabel(this);
    m_notice->setObjectName(ControlName(CsvMappingForm::kIdNotice));
    m_notice->setWordWrap(true);
    auto* fileLabel = new QLabel(QStringLiteral("The &file's first rows:"), this);
    fileLabel->setBuddy(m_file);
    auto* previewLabel = new QLabel(QStringLiteral("As they &will be imported:"), this);
    previewLabel->setBuddy(m_preview);

    auto* ok = ControlButton(this, QStringLiteral("OK"), 1);
    ok->setDefault(true);
    auto* cancel = ControlButton(this, QStringLiteral("Cancel"), 2);
    auto* help = ControlButton(this, QStringLiteral("&Help"), CsvMappingForm::kIdHelp);
    // OK goes through the accept override below, which may keep the dialog open.
    connect(ok, &QPushButton::clicked, this, &CsvMappingDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &CsvMappingDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { m_form.help(); });

    auto* choices = new QHBoxLayout;
    choices->addWidget(fileBox);
    choices->addWidget(columnBox);
    choices->addWidget(formatBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(fileLabel);
    layout->addWidget(m_file, 1);
    layout->addWidget(previewLabel);
    layout->addWidget(m_notice);
    layout->addWidget(m_preview, 1);
    layout->addLayout(ButtonRow(m_preview, {ok, cancel, help}));
    resize(1100, 700);

    // Each change goes to the form, which splits or reads the file again.
    connect(m_encoding, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling) {
            m_form.chooseEncoding(i);
            refill();
        }
    });
    connect(m_delimiter, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling) {
            m_form.chooseDelimiter(i);
            refill();
        }
    });
    // No m_filling check is needed here or for the header box, because refill never changes these
    // two controls.
    connect(m_skip, &QSpinBox::valueChanged, this, [this](int n) {
        m_form.setSkipLines(n);
        refill();
    });
    connect(m_header, &QCheckBox::toggled, this, [this](bool on) {
        m_form.setHeaderRow(on);
        refill();
    });
    // Reversing signs changes only how amounts are read, not how the file splits, so refresh is
    // enough.
    connect(m_reverse, &QCheckBox::toggled, this, [this](bool on) {
        m_form.setReverseSigns(on);
        refresh();
    });
    connect(m_amountMode, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling) {
            m_form.chooseAmountMode(i);
            refresh();
        }
    });
    // The role is copied into each lambda, so every combo reports its own column.
    for (const ColumnControl& c : kColumnControls) {
        const Column column = c.column;
        connect(m_columns[column], &QComboBox::currentIndexChanged, this, [this, column](int i) {
            if (!m_filling) {
                m_form.chooseColumn(column, i);
                refresh();
            }
        });
    }
    connect(m_dateOrder, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling) {
            m_form.chooseDateOrder(i);
            refresh();
        }
    });
    connect(m_decimalMark, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling) {
            m_form.chooseDecimalMark(i);
            refresh();
        }
    });
    // Fills the column combos and both tables before the dialog is first shown.
    refill();
}

// A minimum width of 20 characters keeps the combos from resizing as their lists change.
QComboBox* CsvMappingDialog::addCombo(int id, const std::vector<std::string>& items, int current) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(ControlName(id));
    for (const std::string& item : items)
        combo->addItem(FromAnsi(item));
    combo->setCurrentIndex(current);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(20);
    return combo;
}

// The column combos are rebuilt because their choices depend on how the file splits. While this
// runs, m_filling is true, so the signals fired by clear, addItem and setCurrentIndex are not
// passed to chooseColumn as the user's choices.
void CsvMappingDialog::refill() {
    m_filling = true;
    for (const ColumnControl& c : kColumnControls) {
        QComboBox* combo = m_columns[c.column];
        combo->clear();
        for (const std::string& item : m_form.columnChoices())
            combo->addItem(FromAnsi(item));
        combo->setCurrentIndex(m_form.column(c.column));
    }
    m_filling = false;

    const CsvPreviewTable& table = m_form.fileTable();
    // clear drops the old items and header labels before the table is given its new size.
    m_file->clear();
    m_file->setColumnCount(static_cast<int>(table.headings.size()));
    m_file->setRowCount(static_cast<int>(table.rows.size()));
    QStringList headings;
    for (std::size_t c = 0; c < table.headings.size(); ++c)
        headings << QStringLiteral("%1: %2").arg(c + 1).arg(FromAnsi(table.headings[c]));
    m_file->setHorizontalHeaderLabels(headings);
    QStringList lines;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // Rows are labelled with each row's line value, not with their position in the table.
        lines << QString::number(table.rows[r].line);
        // A row with fewer cells than there are headings leaves the rest of its cells empty.
        for (std::size_t c = 0; c < table.rows[r].cells.size(); ++c)
            m_file->setItem(static_cast<int>(r), static_cast<int>(c), cell(table.rows[r].cells[c]));
    }
    m_file->setVerticalHeaderLabels(lines);
    fitColumns(m_file);
    refresh();
}

// Shows only the column rows and the reverse box that the form says apply to the current amount
// mode, then rewrites the notice and the preview. The file table is left as it is.
void CsvMappingDialog::refresh() {
    for (const ColumnControl& c : kColumnControls) {
        const bool applies = m_form.columnApplies(c.column);
        m_columns[c.column]->setVisible(applies);
        m_columnLabels[c.column]->setVisible(applies);
    }
    m_reverse->setVisible(m_form.reverseSignsApplies());
    m_notice->setText(FromAnsi(m_form.notice()));
    const std::vector<CsvMappingForm::PreviewRow>& rows = m_form.preview();
    m_preview->setRowCount(static_cast<int>(rows.size()));
    QStringList lines;
    const QBrush red(QColor(0xB0, 0x00, 0x20));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const CsvMappingForm::PreviewRow& row = rows[r];
        lines << QString::number(row.line);
        const std::string texts[] = {row.date,  row.amount, row.checkNumber,
                                     row.payee, row.memo,   row.error};
        for (int c = 0; c < 6; ++c) {
            QTableWidgetItem* item = cell(texts[c]);
            // Index 1 is the Amount column.
            if (c == 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A row with any problem text is drawn wholly in red.
            if (!row.error.empty())
                item->setForeground(red); // not imported
            m_preview->setItem(static_cast<int>(r), c, item);
        }
    }
    m_preview->setVerticalHeaderLabels(lines);
    fitColumns(m_preview);
}

// findChild returns null when no child has that name.
QWidget* CsvMappingDialog::control(int id) const {
    return findChild<QWidget*>(ControlName(id));
}

// The profile name is read only here, not on each edit. If the form refuses the mapping, the
// dialog stays open and the focus moves to the control the form names; when no such control is
// found, the focus stays where it was.
void CsvMappingDialog::accept() {
    m_form.setProfileName(ToAnsiLossy(m_name->text()));
    if (m_form.accept()) {
        QDialog::accept();
        return;
    }
    if (QWidget* field = control(m_form.focus()))
        field->setFocus();
}

} // namespace corvane
