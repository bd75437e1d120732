/*
 * Builds the entry dialog's widgets and keeps them in step with an EntryForm, which holds the
 * field texts, the chosen type, the button labels and where the focus should go. Typing goes to
 * the form through type(); leaving a field, either by a FocusOut seen in eventFilter or by
 * leaveFocusedField before a click, calls leave(); buttons reach the form through clicked() and
 * run(). After each action showForm() rewrites every widget from the form, and applyFocus()
 * follows the focus request the form leaves. m_busy keeps focus moves made during an action from
 * counting as leaves, and m_showing keeps widget updates from being typed back into the form.
 * m_finished stops the leave checks once the dialog has ended.
 */
#include "entry/entry_dialog.h"

#include "entry/customize_comments_dialog.h"
#include "entry/entry_form.h"
#include "platform/qt_announce.h"
#include "platform/qt_ansi_validator.h"
#include "platform/qt_dialog_parts.h"
#include "platform/qt_leave_check.h"
#include "platform/qt_named_combo.h"
#include "platform/qt_text.h"
#include "program/comment_list.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {

namespace {

// controlId marks the widgets whose leaving the form checks; radioId maps a radio button back to
// its type id.
const char* const kControlIdProperty = "controlId";
const char* const kRadioIdProperty = "radioId";

} // namespace

EntryDialog::EntryDialog(EntryForm& form, Host& host, CommentList& comments, QWidget* parent)
    : QDialog(parent), m_form(form), m_host(host), m_comments(comments) {
    setObjectName(QStringLiteral("EntryDialog"));

    // Widgets are made in the order of the template, which is also the tab order.
    auto makeEdit = [this](int id, const char* label) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(ControlName(id));
        edit->setProperty(kControlIdProperty, id);
        edit->setMaxLength(static_cast<int>(EntryForm::FieldLimit(id)));
        RefuseNonAnsi(edit);
        // The filter sees this edit's FocusOut and runs the form's leave check.
        edit->installEventFilter(this);
        auto* text = new QLabel(QString::fromLatin1(label), this);
        text->setBuddy(edit);
        // textEdited fires only for the user's edits, not for setText in showForm.
        connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& typed) {
            if (!m_showing)
                m_form.type(id, ToAnsiLossy(typed));
        });
        m_edits[id] = edit;
        return text;
    };
    auto makeButton = [this](int id, const char* label) {
        auto* button = new QPushButton(QString::fromLatin1(label), this);
        button->setObjectName(ControlName(id));
        // The template has no default button: Enter in a field accepts nothing.
        button->setAutoDefault(false);
        button->setDefault(false);
        // A click leaves the field itself (see clicked()) instead of taking the focus, so that
        // a refused field can stop the click. The same holds for the radios and the box.
        button->setFocusPolicy(Qt::TabFocus);
        return button;
    };

    QLabel* checkLabel = makeEdit(EntryForm::kIdCheckNumber, "Check Number");
    QLabel* amountLabel = makeEdit(EntryForm::kIdAmount, "Amount");
    QLabel* monthLabel = makeEdit(EntryForm::kIdMonth, "Month ");
    QLabel* dayLabel = makeEdit(EntryForm::kIdDay, "Day");
    QLabel* yearLabel = makeEdit(EntryForm::kIdYear, "Year");
    QPushButton* plus = makeButton(EntryForm::kIdPlus, "&+");
    QPushButton* minus = makeButton(EntryForm::kIdMinus, "&-");
    // Read out by what they do; "+" and "-" say nothing of the date.
    plus->setAccessibleName(QStringLiteral("Next day"));
    minus->setAccessibleName(QStringLiteral("Previous day"));

    m_cleared = new QCheckBox(QStringLiteral("C&leared?"), this);
    m_cleared->setObjectName(ControlName(EntryForm::kIdCleared));
    m_cleared->setFocusPolicy(Qt::TabFocus);

    auto* group = new QGroupBox(QStringLiteral("Transactions Types"), this);
    group->setObjectName(ControlName(EntryForm::kIdTypeGroup));
    auto* groupLayout = new QGridLayout(group);
    const std::pair<int, const char*> radios[] = {
        {EntryForm::kIdRadioCheck, "Chec&k"},
        {EntryForm::kIdRadioVoided, "&Voided Check"},
        {EntryForm::kIdRadioATM, "ATM &Withdrawal"},
        {EntryForm::kIdRadioDebitCard, "Debit Ca&rd"},
        {EntryForm::kIdRadioAutomatic, "&Automatic Withdrawal"},
        {EntryForm::kIdRadioDeposit, "&Deposit"},
        {EntryForm::kIdRadioInterest, "&Interest"},
        {EntryForm::kIdRadioOtherIncrease, "O&ther Increase"},
        {EntryForm::kIdRadioOtherDebit, "Other De&bit"},
    };
    int slot = 0;
    for (auto [id, label] : radios) {
        auto* radio = new QRadioButton(QString::fromLatin1(label), group);
        radio->setObjectName(ControlName(id));
        // One group, as a screen reader knows radio buttons: one Tab stop (see showForm), the
        // arrows move and choose (see eventFilter).
        radio->setProperty(kRadioIdProperty, id);
        radio->setAutoExclusive(true);
        radio->installEventFilter(this);
        // Nine types fill the grid column by column: slots 0 to 4 go in column 0, and slot 6
        // (Interest) goes to row 1, column 1.
        groupLayout->addWidget(radio, slot % 5, slot / 5);
        ++slot;
        // id is copied into the capture, because the structured binding cannot be captured
        // directly before C++20.
        connect(radio, &QRadioButton::clicked, this, [this, id = id] {
            clicked([this, id] { m_form.chooseType(id); });
            // When the form refused the type or chose another one, the focus is not moved and
            // nothing is announced.
            if (m_form.checkedRadio() != id)
                return;
            // The keyboard left in the group goes to the chosen type, as an arrow takes it.
            QWidget* focused = focusWidget();
            if (focused && qobject_cast<QRadioButton*>(focused) && focused != m_radios[id]) {
                focused = m_radios[id];
                focused->setFocus(Qt::ShortcutFocusReason);
            }
            // A mnemonic or a click may move the keyboard on to a field: say what was chosen.
            if (focused)
                Announce(focused,
                         m_radios[id]->text().remove(QLatin1Char('&')) + QStringLiteral(" chosen"));
        });
        m_radios[id] = radio;
        m_radioOrder.push_back(radio);
    }

    NameEditableComboBoxes();
    m_comment = new QComboBox(this);
    m_comment->setObjectName(ControlName(EntryForm::kIdComment));
    m_comment->setProperty(kControlIdProperty, EntryForm::kIdComment);
    m_comment->setEditable(true);
    // What is typed is the comment: nothing is added to the list or completed from it.
    m_comment->setInsertPolicy(QComboBox::NoInsert);
    m_comment->setCompleter(nullptr);
    m_comment->lineEdit()->setMaxLength(
        static_cast<int>(EntryForm::FieldLimit(EntryForm::kIdComment)));
    RefuseNonAnsi(m_comment->lineEdit());
    m_comment->installEventFilter(this);
    auto* commentLabel = new QLabel(QStringLiteral("Comments"), this);
    commentLabel->setBuddy(m_comment);
    // An editable box is named after its text otherwise; its edit is what has the focus.
    m_comment->setAccessibleName(commentLabel->text());
    m_comment->lineEdit()->setAccessibleName(commentLabel->text());
    // editTextChanged also fires for clear() and setEditText() in showForm, so m_showing keeps
    // those changes from reaching the form.
    connect(m_comment, &QComboBox::editTextChanged, this, [this](const QString& typed) {
        if (!m_showing)
            m_form.type(EntryForm::kIdComment, ToAnsiLossy(typed));
    });

    m_echo = new QPlainTextEdit(this);
    m_echo->setObjectName(ControlName(EntryForm::kIdEcho));
    m_echo->setAccessibleName(QStringLiteral("Entry"));
    m_echo->setReadOnly(true);
    // It only shows the entry: the focus never stays in it.
    m_echo->setFocusPolicy(Qt::NoFocus);
    // The box is at most four lines tall.
    m_echo->setMaximumHeight(m_echo->fontMetrics().lineSpacing() * 4);

    m_ok = makeButton(EntryForm::kIdOk, "&OK");
    m_cancel = makeButton(EntryForm::kIdCancel, "&Cancel");
    QPushButton* help = makeButton(EntryForm::kIdHelp, "&Help");
    QPushButton* customize = makeButton(EntryForm::kIdCustomize, "C&ustomize");

    connect(plus, &QPushButton::clicked, this,
            [this] { clicked([this] { m_form.stepDate(+1); }); });
    connect(minus, &QPushButton::clicked, this,
            [this] { clicked([this] { m_form.stepDate(-1); }); });
    connect(m_cleared, &QCheckBox::clicked, this,
            [this](bool checked) { clicked([this, checked] { m_form.clickCleared(checked); }); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // done becomes true only when the focused field accepted its leave and the form accepted
        // the entry.
        bool done = false;
        clicked([this, &done] { done = m_form.accept(); });
        if (done) {
            // Set before accepting, so FocusOut events while the dialog closes are not taken as
            // leaves.
            m_finished = true;
            QDialog::accept();
        }
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // The field is left first; then reject() asks the form's quit().
        if (leaveFocusedField())
            reject();
    });
    connect(help, &QPushButton::clicked, this, [this] { clicked([this] { m_form.help(); }); });
    connect(customize, &QPushButton::clicked, this, [this] {
        clicked([this] {
            // The form decides whether the nested dialog runs; the run() around it then refreshes
            // the comment list through showForm.
            m_form.customize([this] { RunCustomizeCommentsDialog(this, m_host, m_comments); });
        });
    });

    // Layout.
    auto* fields = new QGridLayout;
    fields->addWidget(checkLabel, 0, 0);
    fields->addWidget(control(EntryForm::kIdCheckNumber), 1, 0);
    fields->addWidget(amountLabel, 0, 1);
    fields->addWidget(control(EntryForm::kIdAmount), 1, 1);
    auto* date = new QHBoxLayout;
    for (auto [label, id] :
         {std::pair{monthLabel, EntryForm::kIdMonth}, std::pair{dayLabel, EntryForm::kIdDay},
          std::pair{yearLabel, EntryForm::kIdYear}}) {
        QLineEdit* edit = m_edits[id];
        // Wide enough for four digits plus 16 pixels.
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
        date->addWidget(label);
        date->addWidget(edit);
    }
    for (QPushButton* step : {plus, minus}) {
        step->setMaximumWidth(step->fontMetrics().horizontalAdvance(QStringLiteral("+")) + 24);
        date->addWidget(step);
    }
    date->addStretch();
    fields->addLayout(date, 2, 0, 1, 2);
    fields->addWidget(m_cleared, 3, 0);

    auto* comment = new QHBoxLayout;
    comment->addWidget(commentLabel);
    comment->addWidget(m_comment, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_ok, m_cancel, help, customize})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(group);
    layout->addLayout(comment);
    layout->addWidget(m_echo);
    layout->addLayout(buttons);

    showForm();
    // Takes the form's first focus request before the dialog is shown.
    applyFocus(m_form.takeFocusRequest());
    // The entry just added is echoed in a box that never has the focus: once the dialog shows,
    // the field that has the focus says it.
    if (m_echo->toPlainText().startsWith(QStringLiteral("Last Entry")))
        QTimer::singleShot(0, this, [this] {
            // Announces only when the focus is in this dialog.
            if (QWidget* focused = QApplication::focusWidget();
                focused && focused->window() == this)
                Announce(focused, m_echo->toPlainText());
        });
}

// Edits, radios and the combo come from the maps; the other controls are found by their object
// names.
QWidget* EntryDialog::control(int id) const {
    if (auto it = m_edits.find(id); it != m_edits.end())
        return it->second;
    if (auto it = m_radios.find(id); it != m_radios.end())
        return it->second;
    if (id == EntryForm::kIdComment)
        return m_comment;
    return findChild<QWidget*>(ControlName(id));
}

template <typename Action> void EntryDialog::run(Action action) {
    // A nested action, such as one a focus change starts during an action, is dropped.
    if (m_busy)
        return;
    m_busy = true;
    action();
    showForm();
    applyFocus(m_form.takeFocusRequest());
    m_busy = false;
}

template <typename Action> void EntryDialog::clicked(Action action) {
    if (leaveFocusedField())
        run(action);
}

bool EntryDialog::leaveFocusedField() {
    if (m_busy)
        return false;
    QWidget* focused = focusWidget();
    // The focus of an editable combo is in its line edit, which has no controlId, so it stands for
    // the combo.
    if (focused && focused == m_comment->lineEdit())
        focused = m_comment;
    bool ok = false;
    int id = focused ? focused->property(kControlIdProperty).toInt(&ok) : 0;
    // Widgets without a controlId, such as buttons and radios, need no leave check.
    if (!ok)
        return true;
    m_busy = true;
    m_form.leave(id);
    // A refused field asks for the focus back; the click then does nothing more.
    std::optional<EntryForm::FocusRequest> refused = m_form.takeFocusRequest();
    showForm();
    applyFocus(refused);
    m_busy = false;
    // True only when the form asked for no focus, i.e. the field kept its text.
    return !refused;
}

void EntryDialog::showForm() {
    m_showing = true;
    setWindowTitle(FromAnsi(m_form.title()));
    m_ok->setText(FromAnsi(m_form.okLabel()));
    m_cancel->setText(FromAnsi(m_form.cancelLabel()));
    QString echo = FromAnsi(m_form.echoText());
    if (m_echo->toPlainText() != echo)
        m_echo->setPlainText(echo);

    for (auto& [id, edit] : m_edits) {
        QString text = FromAnsi(m_form.text(id));
        if (edit->text() != text)
            edit->setText(text);
    }
    // The item list is rebuilt only when it differs from the cached copy; setCurrentIndex(-1)
    // keeps any item from being chosen before the edit text is set next.
    if (m_form.commentItems() != m_shownItems) {
        m_shownItems = m_form.commentItems();
        m_comment->clear();
        for (const std::string& item : m_shownItems)
            m_comment->addItem(FromAnsi(item));
        m_comment->setCurrentIndex(-1);
    }
    QString comment = FromAnsi(m_form.text(EntryForm::kIdComment));
    if (m_comment->currentText() != comment)
        m_comment->setEditText(comment);

    // setChecked emits no clicked signal, so no form action runs.
    m_cleared->setChecked(m_form.cleared());
    // The form may check none: an exclusive group would keep its checked button.
    for (auto& [id, radio] : m_radios) {
        radio->setAutoExclusive(false);
        radio->setChecked(id == m_form.checkedRadio());
    }
    auto checked = m_radios.find(m_form.checkedRadio());
    const QWidget* stop = checked != m_radios.end() ? checked->second : nullptr;
    for (QRadioButton* radio : m_radioOrder) {
        radio->setAutoExclusive(true);
        // Tab stops at the checked type only, or at the first when none is.
        const bool first = radio == m_radioOrder.front();
        // With Deposit checked, only Deposit takes Tab; with none checked, only Check, the first
        // in the order, does.
        radio->setFocusPolicy(radio == stop || (!stop && first) ? Qt::TabFocus : Qt::NoFocus);
    }
    m_showing = false;
}

void EntryDialog::applyFocus(const std::optional<EntryForm::FocusRequest>& request) {
    if (!request)
        return;
    QWidget* target = control(request->controlId);
    if (!target)
        return;
    target->setFocus(Qt::OtherFocusReason);
    if (!request->selectAll)
        return;
    // Plain edits select all their text; the combo selects the text in its line edit.
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->selectAll();
    else if (target == m_comment)
        m_comment->lineEdit()->selectAll();
}

void EntryDialog::arrowToType(QRadioButton* from, int key) {
    auto at = std::find(m_radioOrder.begin(), m_radioOrder.end(), from);
    if (at == m_radioOrder.end() || m_busy)
        return;
    const int count = static_cast<int>(m_radioOrder.size());
    // Stepping back is count-1 modulo count: from index 0, Up gives (0+8)%9 = 8, the last type,
    // and Down from 8 gives 0.
    const int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1 : count - 1;
    QRadioButton* to = m_radioOrder[(static_cast<int>(at - m_radioOrder.begin()) + step) % count];
    const int id = to->property(kRadioIdProperty).toInt();
    m_busy = true;
    m_form.chooseType(id);
    // The keyboard stays in the group, where the next arrow is pressed.
    m_form.takeFocusRequest();
    showForm();
    m_busy = false;
    to->setFocus(key == Qt::Key_Up || key == Qt::Key_Left ? Qt::BacktabFocusReason
                                                          : Qt::TabFocusReason);
}

bool EntryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* radio = qobject_cast<QRadioButton*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (radio && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left ||
                      key == Qt::Key_Right)) {
            arrowToType(radio, key);
            // The arrow is consumed, so the radio's own arrow handling does not move the focus as
            // well.
            return true;
        }
    }
    // Only FocusOut reasons that LeavesField accepts, while no action runs and the dialog is open
    // and visible, start a leave check.
    if (event->type() == QEvent::FocusOut && !m_busy && !m_finished && isVisible() &&
        LeavesField(static_cast<QFocusEvent*>(event)->reason())) {
        bool ok = false;
        int id = watched->property(kControlIdProperty).toInt(&ok);
        if (ok) {
            // The field finishes losing the focus first, so that the text and selection the
            // check gives it are not undone afterwards.
            watched->event(event);
            run([this, id] { m_form.leave(id); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EntryDialog::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is masked out, so keypad Enter counts; Enter with any other modifier
    // goes to QDialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Enter presses the button that has the focus and nothing else.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        // Accepted so QDialog does not also look for a default button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void EntryDialog::reject() {
    // Once the dialog has ended, a later reject closes it without asking the form again.
    if (m_finished) {
        QDialog::reject();
        return;
    }
    bool done = false;
    // run() does nothing while another action is busy, so done stays false and the dialog stays
    // open.
    run([this, &done] { done = m_form.quit(); });
    if (!done)
        return;
    m_finished = true;
    // quit() may end with an outcome other than Cancelled, and then the dialog is accepted.
    if (m_form.outcome() == EntryOutcome::Cancelled)
        QDialog::reject();
    else
        QDialog::accept();
}

EntryOutcome RunEntryDialog(QWidget* parent, Host& host, const ProgramSettings& settings,
                            CommentList& comments, EntrySession& session) {
    EntryForm form(host, settings, comments, session);
    EntryDialog dialog(form, host, comments, parent);
    // The exec() result is ignored; the form's outcome is the answer.
    dialog.exec();
    return form.outcome();
}

} // namespace corvane
