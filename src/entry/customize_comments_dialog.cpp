/*
 * Builds the Qt dialog for editing the comment list and hands each button to a
 * CustomizeCommentsForm, which holds what is shown. Add, Delete, Top and Alphabetize go through
 * run(): it copies the edit text and the selected row into the form's public fields, calls the
 * form method, then showForm() refills the edit and the list from the form. Help calls the form
 * directly. Ok closes the dialog through reject() when the form's ok() agrees, so Ok and Escape
 * end it the same way.
 */
#include "entry/customize_comments_dialog.h"

#include "entry/customize_comments_form.h"
#include "platform/qt_ansi_validator.h"
#include "platform/qt_text.h"
#include "program/comment_list.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

namespace corvane {

namespace {

// Names each control "id" followed by its number, so 222 becomes "id222".
QString idName(int id) {
    return QStringLiteral("id%1").arg(id);
}

} // namespace

CustomizeCommentsDialog::CustomizeCommentsDialog(CustomizeCommentsForm& form, QWidget* parent)
    : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("CustomizeDialog"));
    setWindowTitle(QStringLiteral("Customize Comments"));

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(idName(kCustomizeNewCommentId));
    RefuseNonAnsi(m_edit);
    auto* editLabel = new QLabel(QStringLiteral("New Comment"), this);
    editLabel->setBuddy(m_edit);

    m_list = new QListWidget(this);
    m_list->setObjectName(idName(kCustomizeListId));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* listLabel = new QLabel(QStringLiteral("Existing Comments"), this);
    listLabel->setBuddy(m_list);

    // Every button is parented to the dialog, and its label goes through FromAnsi like the other
    // texts.
    auto button = [this](int id, const char* label) {
        auto* b = new QPushButton(FromAnsi(label), this);
        b->setObjectName(idName(id));
        return b;
    };
    QPushButton* add = button(kCustomizeAddId, "&Add");
    QPushButton* remove = button(kCustomizeDeleteId, "&Delete");
    QPushButton* top = button(kCustomizeTopId, "&Top");
    QPushButton* alphabetize = button(kCustomizeAlphabetizeId, "A&lphabetize");
    QPushButton* ok = button(kCustomizeOkId, "&Ok");
    QPushButton* help = button(kCustomizeHelpId, "&Help");
    // Enter in the edit adds the comment.
    add->setDefault(true);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, remove, top, alphabetize, ok, help})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(editLabel, 0, 0);
    layout->addWidget(m_edit, 1, 0);
    layout->addWidget(listLabel, 2, 0);
    layout->addWidget(m_list, 3, 0);
    layout->addLayout(buttons, 0, 1, 4, 1);

    connect(add, &QPushButton::clicked, this, [this] { run([this] { m_form.add(); }); });
    connect(remove, &QPushButton::clicked, this,
            [this] { run([this] { m_form.deleteComment(); }); });
    connect(top, &QPushButton::clicked, this, [this] { run([this] { m_form.top(); }); });
    connect(alphabetize, &QPushButton::clicked, this,
            [this] { run([this] { m_form.alphabetize(); }); });
    connect(help, &QPushButton::clicked, this, [this] { m_form.help(); });
    // Ok is the cancel button of the template, so Escape closes the dialog the same way.
    connect(ok, &QPushButton::clicked, this, [this] {
        // ok() always returns true here, so reject() runs and exec() returns QDialog::Rejected.
        if (m_form.ok())
            reject();
    });

    // Starts with no selection, so the first showForm() sets no current row.
    m_form.selectedLine = -1;
    showForm();
}

template <typename Action> void CustomizeCommentsDialog::run(Action action) {
    // The edit is read just before each action, so the form sees what is typed now; add() clears
    // newComment on success, and showForm() then empties the edit.
    m_form.newComment = ToAnsiLossy(m_edit->text());
    QList<QListWidgetItem*> selected = m_list->selectedItems();
    // The list allows a single selection, so the first selected item is the only one; its row is
    // counted from 0.
    m_form.selectedLine = selected.isEmpty() ? -1 : m_list->row(selected.first());
    action();
    showForm();
}

void CustomizeCommentsDialog::showForm() {
    QString text = FromAnsi(m_form.newComment);
    // The text is set only when it differs, so an edit the action did not change keeps its cursor.
    if (m_edit->text() != text)
        m_edit->setText(text);
    // The list is filled again every time, as after every change.
    m_list->clear();
    for (const std::string& line : m_form.lines())
        m_list->addItem(FromAnsi(line));
    // A change resets selectedLine to -1, so the selection comes back only after a refused action,
    // e.g. Add with an empty edit leaves row 2 selected.
    if (m_form.selectedLine >= 0 && m_form.selectedLine < m_list->count())
        m_list->setCurrentRow(m_form.selectedLine);
}

int RunCustomizeCommentsDialog(QWidget* parent, Host& host, CommentList& comments) {
    // The form is declared before the dialog, so it outlives the dialog that holds a reference to
    // it.
    CustomizeCommentsForm form(host, comments);
    CustomizeCommentsDialog dialog(form, parent);
    return dialog.exec();
}

} // namespace corvane
