/*
 * Qt dialog over an AuditForm. The form holds the field texts, runs the searches and owns the
 * results; this dialog only mirrors them. Typing flows to the form through textEdited and
 * editTextChanged, except while m_showing marks that showForm is writing the form's texts back.
 * Buttons go through press, which resets the list model and moves the keyboard to any field the
 * form asked for. AuditLines reads lines straight from the form, so it must be reset after every
 * search. RunAuditDialog builds the form under a wait cursor, wires Modify to the entry dialog and
 * returns the form's accepted count.
 */
#include "audit/audit_dialog.h"

#include "entry/entry_dialog.h"
#include "platform/qt_announce.h"
#include "platform/qt_ansi_validator.h"
#include "platform/qt_dialog_parts.h"
#include "platform/qt_leave_check.h"
#include "platform/qt_named_combo.h"
#include "platform/qt_text.h"
#include "program/comment_list.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace corvane {

namespace {

// A list box's default tab stops: every eight average characters.
int TabStop(const QFontMetrics& metrics) {
    // Clamped to 1, so a font reporting zero average width still gives a usable tab distance.
    return std::max(1, metrics.averageCharWidth() * 8);
}

// Draws each line with its tabs expanded at the list box's tab stops.
class TabStopDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The style draws the background, selection and focus with the text blanked. The text is
        // then drawn here, so its tabs are laid out by the QTextOption tab stop rather than by the
        // style's own text drawing.
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        const QWidget* widget = item.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
        layout.setWrapMode(QTextOption::NoWrap);
        layout.setTabStopDistance(TabStop(item.fontMetrics));
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(
            item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRectF(area.adjusted(2, 0, 0, 0)), text, layout);
        painter->restore();
    }

    // Widens the hint to the text as paint lays it out, with tabs expanded at the same stops plus
    // 8 pixels. This keeps the measured width in step with what is drawn.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QFontMetrics& metrics = option.fontMetrics;
        size.setWidth(metrics.size(Qt::TextExpandTabs, text, TabStop(metrics)).width() + 8);
        return size;
    }
};

// Sets the wait cursor for its lifetime and restores it in the destructor, even when its scope is
// left by an exception. Copying is deleted, so the override is pushed and popped exactly once.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

// The list box's lines, made from the form's result only for the rows the list shows.
class AuditLines : public QAbstractListModel {
public:
    AuditLines(const AuditForm& form, QObject* parent) : QAbstractListModel(parent), m_form(form) {}

    // A flat list: a valid parent has no child rows. The count comes from the form and already
    // includes its "none" line and cut line.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_form.lineCount());
    }
    // Lines are fetched from the form on each call, only for rows the view asks for, and converted
    // from the form's ANSI text.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() ||
            static_cast<std::size_t>(index.row()) >= m_form.lineCount())
            return {};
        return FromAnsi(m_form.line(static_cast<std::size_t>(index.row())));
    }
    // The form has a new result.
    void refresh() {
        // An empty reset pair is enough: the model keeps no copy, so the view simply asks the form
        // again.
        beginResetModel();
        endResetModel();
    }

private:
    const AuditForm& m_form;
};

AuditDialog::AuditDialog(AuditForm& form, QWidget* parent) : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("AuditDialog"));
    setWindowTitle(QStringLiteral("Corvane Audit"));

    // Each edit takes its length limit from AuditForm::FieldLimit, the same cut that
    // AuditForm::type applies. Edits are forwarded only while showForm is not writing.
    auto makeEdit = [this](int id) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(ControlName(id));
        edit->setMaxLength(static_cast<int>(AuditForm::FieldLimit(id)));
        RefuseNonAnsi(edit);
        connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& typed) {
            if (!m_showing)
                m_form.type(id, ToAnsiLossy(typed));
        });
        // Year fields are widened when the keyboard leaves them. The check is skipped while the
        // dialog is hidden or the field still has focus. Afterwards the form's texts are shown
        // again, and the keyboard goes wherever the form asked, such as back to a refused year.
        if (AuditForm::IsYearField(id))
            CheckOnLeaving(edit, [this, id] {
                if (!isVisible() || m_edits[id]->hasFocus())
                    return;
                m_form.leaveYear(id);
                showForm();
                applyFocus();
            });
        m_edits[id] = edit;
        return edit;
    };
    auto makeButton = [this](int id, const char* label) {
        QPushButton* button = ControlButton(this, QString::fromLatin1(label), id);
        // autoDefault is off, so a button does not become the dialog's default just by gaining
        // focus.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, id] { press(id); });
        return button;
    };
    // Month, day and year side by side, narrow.
    auto makeDate = [&](int month, int day, int year) {
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        for (int id : {month, day, year}) {
            QLineEdit* edit = makeEdit(id);
            edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
                                  14);
            row->addWidget(edit);
        }
        return row;
    };

    auto* grid = new QGridLayout;
    grid->addWidget(makeEdit(AuditForm::kIdChecksFrom), 0, 0);
    grid->addWidget(makeButton(AuditForm::kIdChecksBetween, "<- &Checks Between ->"), 0, 1);
    grid->addWidget(makeEdit(AuditForm::kIdChecksTo), 0, 2);
    grid->addWidget(makeEdit(AuditForm::kIdWithdrawalsFrom), 1, 0);
    grid->addWidget(makeButton(AuditForm::kIdWithdrawalsBetween, "<- &Withdrawals Between ->"), 1,
                    1);
    grid->addWidget(makeEdit(AuditForm::kIdWithdrawalsTo), 1, 2);
    grid->addLayout(makeDate(AuditForm::kIdCheckStartMonth, AuditForm::kIdCheckStartDay,
                             AuditForm::kIdCheckStartYear),
                    2, 0);
    grid->addWidget(makeButton(AuditForm::kIdChecksDatedBetween, "<-Chec&ks Dated Between ->"), 2,
                    1);
    grid->addLayout(makeDate(AuditForm::kIdCheckEndMonth, AuditForm::kIdCheckEndDay,
                             AuditForm::kIdCheckEndYear),
                    2, 2);
    grid->addLayout(makeDate(AuditForm::kIdWithdrawalStartMonth, AuditForm::kIdWithdrawalStartDay,
                             AuditForm::kIdWithdrawalStartYear),
                    3, 0);
    grid->addWidget(
        makeButton(AuditForm::kIdWithdrawalsDatedBetween, "<-W&ithdrawals Dated Between ->"), 3, 1);
    grid->addLayout(makeDate(AuditForm::kIdWithdrawalEndMonth, AuditForm::kIdWithdrawalEndDay,
                             AuditForm::kIdWithdrawalEndYear),
                    3, 2);
    grid->addWidget(makeButton(AuditForm::kIdUncleared, "&Uncleared Checks"), 4, 0);
    grid->addWidget(makeButton(AuditForm::kIdMissing, "Missin&g Checks"), 4, 1);
    grid->addWidget(makeButton(AuditForm::kIdDuplicates, "&Duplicate Checks"), 4, 2);

    // The comment to look for, beneath its button.
    QPushButton* find = makeButton(AuditForm::kIdFindByComment, "Find By Comment");
    NameEditableComboBoxes();
    m_comment = new QComboBox(this);
    m_comment->setObjectName(ControlName(AuditForm::kIdComment));
    m_comment->setEditable(true);
    // Typed text is never inserted as an item and no completer runs, so the edit text is exactly
    // what the form receives.
    m_comment->setInsertPolicy(QComboBox::NoInsert);
    m_comment->setCompleter(nullptr);
    m_comment->lineEdit()->setMaxLength(
        static_cast<int>(AuditForm::FieldLimit(AuditForm::kIdComment)));
    RefuseNonAnsi(m_comment->lineEdit());
    for (const std::string& item : m_form.commentItems())
        m_comment->addItem(FromAnsi(item));
    // Starts with no item chosen; showForm then puts in whatever text the form holds for the
    // comment.
    m_comment->setCurrentIndex(-1);
    connect(m_comment, &QComboBox::editTextChanged, this, [this](const QString& typed) {
        if (!m_showing)
            m_form.type(AuditForm::kIdComment, ToAnsiLossy(typed));
    });
    grid->addWidget(find, 5, 1);
    grid->addWidget(m_comment, 6, 1);

    // The fields stand either side of the button that searches with them: named for a screen
    // reader after what they bound.
    const std::pair<int, const char*> names[] = {
        {AuditForm::kIdChecksFrom, "Checks from number"},
        {AuditForm::kIdChecksTo, "Checks to number"},
        {AuditForm::kIdWithdrawalsFrom, "Withdrawals from amount"},
        {AuditForm::kIdWithdrawalsTo, "Withdrawals to amount"},
        {AuditForm::kIdCheckStartMonth, "Checks dated from month"},
        {AuditForm::kIdCheckStartDay, "Checks dated from day"},
        {AuditForm::kIdCheckStartYear, "Checks dated from year"},
        {AuditForm::kIdCheckEndMonth, "Checks dated to month"},
        {AuditForm::kIdCheckEndDay, "Checks dated to day"},
        {AuditForm::kIdCheckEndYear, "Checks dated to year"},
        {AuditForm::kIdWithdrawalStartMonth, "Withdrawals dated from month"},
        {AuditForm::kIdWithdrawalStartDay, "Withdrawals dated from day"},
        {AuditForm::kIdWithdrawalStartYear, "Withdrawals dated from year"},
        {AuditForm::kIdWithdrawalEndMonth, "Withdrawals dated to month"},
        {AuditForm::kIdWithdrawalEndDay, "Withdrawals dated to day"},
        {AuditForm::kIdWithdrawalEndYear, "Withdrawals dated to year"},
    };
    for (auto [id, name] : names)
        m_edits.at(id)->setAccessibleName(QString::fromLatin1(name));
    m_comment->setAccessibleName(QStringLiteral("Comment to find"));
    m_comment->lineEdit()->setAccessibleName(m_comment->accessibleName());

    m_list = new QListView(this);
    m_list->setObjectName(ControlName(AuditForm::kIdList));
    m_list->setAccessibleName(QStringLiteral("Results"));
    // The model is parented to the list and reads m_form by reference, so the form must outlive
    // the dialog, as it does in RunAuditDialog.
    m_lines = new AuditLines(m_form, m_list);
    m_list->setModel(m_lines);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformItemSizes(true);
    m_list->setItemDelegate(new TabStopDelegate(m_list));
    m_list->setMinimumSize(560, 180);
    // Double click and Return (see eventFilter) both lead to modify, which uses the selected line.
    connect(m_list, &QListView::doubleClicked, this, [this] { modify(); });
    m_list->installEventFilter(this);

    QPushButton* modifyButton =
        ControlButton(this, QStringLiteral("&Modify"), AuditForm::kIdModify);
    modifyButton->setAutoDefault(false);
    connect(modifyButton, &QPushButton::clicked, this, [this] { modify(); });
    QPushButton* help = makeButton(AuditForm::kIdHelp, "&Help");
    QPushButton* quit = ControlButton(this, QStringLiteral("&Quit"), AuditForm::kIdQuit);
    quit->setAutoDefault(false);
    connect(quit, &QPushButton::clicked, this, [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_list, 1);
    layout->addLayout(ButtonRow(m_list, {modifyButton, help, quit}));

    // The form turns the wait cursor on and off through this hook, around each search only.
    m_form.setBusyHook([](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    showForm();
}

// True from the form means Quit, whose quit() has already run. QDialog::reject is called directly
// so that this class's reject does not call the form's quit a second time.
void AuditDialog::press(int buttonId) {
    if (m_form.press(buttonId)) {
        QDialog::reject();
        return;
    }
    showList();
    applyFocus();
}

void AuditDialog::modify() {
    // No selection gives -1, which the form refuses with its own message.
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    const int row = selected.isEmpty() ? -1 : selected.front().row();
    m_form.modify(row, m_run);
}

void AuditDialog::reject() {
    m_form.quit();
    QDialog::reject();
}

void AuditDialog::showForm() {
    // m_showing keeps the textEdited and editTextChanged handlers from feeding these writes back
    // into the form. Texts are set only when they differ, so an unchanged field keeps its cursor
    // and selection.
    m_showing = true;
    for (auto& [id, edit] : m_edits) {
        QString text = FromAnsi(m_form.text(id));
        if (edit->text() != text)
            edit->setText(text);
    }
    QString comment = FromAnsi(m_form.text(AuditForm::kIdComment));
    if (m_comment->currentText() != comment)
        m_comment->setEditText(comment);
    m_showing = false;
}

void AuditDialog::showList() {
    m_lines->refresh();
    // The list gets its current line when it gets the keyboard (below): set now, a screen
    // reader would be told of a focused line while the keyboard stays on the button. The
    // count is said where the keyboard is.
    const int lines = m_lines->rowCount(QModelIndex());
    if (m_list->hasFocus() && lines > 0)
        m_list->selectionModel()->setCurrentIndex(m_lines->index(0), QItemSelectionModel::NoUpdate);
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused != m_list && focused->window() == this)
        Announce(focused, QStringLiteral("Results: %1 %2")
                              .arg(lines)
                              .arg(lines == 1 ? QStringLiteral("line") : QStringLiteral("lines")));
}

bool AuditDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::FocusIn) {
        // With no current line, the first is made current on gaining focus. NoUpdate means nothing
        // is selected until Return or a click.
        if (!m_list->currentIndex().isValid() && m_lines->rowCount(QModelIndex()) > 0)
            m_list->selectionModel()->setCurrentIndex(m_lines->index(0),
                                                      QItemSelectionModel::NoUpdate);
        // Qt tells of the list's focus after this handler: the current line is told once that
        // is done, so that a screen reader ends on the line, not on the list.
        QTimer::singleShot(0, m_list, [list = m_list] {
            if (!list->hasFocus() || !list->currentIndex().isValid())
                return;
            QAccessibleEvent focus(list, QAccessible::Focus);
            focus.setChild(list->currentIndex().row());
            TellAccessibility(&focus);
        });
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return on a line does what a double click does: the line is chosen and modified.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentIndex().isValid()) {
            m_list->selectionModel()->select(m_list->currentIndex(),
                                             QItemSelectionModel::ClearAndSelect);
            modify();
            // Returning true keeps the list from handling the key as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AuditDialog::applyFocus() {
    // The request is consumed, so each refusal moves the keyboard at most once. An id with no line
    // edit here, such as the comment, is ignored.
    std::optional<int> id = m_form.takeFocusRequest();
    if (!id)
        return;
    auto it = m_edits.find(*id);
    if (it == m_edits.end())
        return;
    it->second->setFocus(Qt::OtherFocusReason);
    // The whole field is selected so that typing replaces the refused text.
    it->second->selectAll();
}

int RunAuditDialog(QWidget* parent, Host& host, const ProgramSettings& settings,
                   CommentList& comments, DLL<Entry>& entries) {
    // optional lets the form be built inside the BusyCursor scope, so the wait cursor covers only
    // its construction, which sorts the entries. The form itself lives on past that scope.
    std::optional<AuditForm> form;
    {
        BusyCursor busy;
        form.emplace(host, comments, entries);
    }
    AuditDialog dialog(*form, parent);
    // The runner opens the entry dialog with this dialog as its parent.
    dialog.setEntryDialog([&dialog, &host, &settings, &comments](EntrySession& session) {
        return RunEntryDialog(&dialog, host, settings, comments, session);
    });
    dialog.exec();
    return form->accepted();
}

} // namespace corvane
