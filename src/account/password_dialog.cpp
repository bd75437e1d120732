#include "account/password_dialog.h"

#include "model/password_forms.h"
#include "platform/qt_ansi_validator.h"
#include "platform/qt_text.h"

#include <QButtonGroup>
#include <QDialogButtonBox>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

namespace corvane {

namespace {

QLineEdit* maskedEdit(QWidget* parent, const char* name, const std::string& text,
                      int limit = kPasswordEditLimit) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(limit);
    // A pasted control character is kept for the form, which refuses it with a message
    // rather than change a password the user cannot see.
    RefuseNonAnsi(edit, ControlChars::Keep);
    edit->setText(FromAnsi(text));
    return edit;
}

// OK, Cancel and Help in a row; OK is the default button.
QDialogButtonBox* okCancelHelp(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    ok->setText(QStringLiteral("OK"));
    cancel->setText(QStringLiteral("Cancel"));
    help->setText(QStringLiteral("Help"));
    ok->setObjectName(QStringLiteral("ok"));
    cancel->setObjectName(QStringLiteral("cancel"));
    help->setObjectName(QStringLiteral("help"));
    ok->setDefault(true);
    return buttons;
}

// The edits refuse characters outside Windows-1252, so the conversion cannot fail.
std::string typed(const QLineEdit* edit) {
    return ToAnsiLossy(edit->text());
}

// OK runs ok, Cancel rejects (the form decides), Help runs help.
void ConnectButtons(QDialogButtonBox* buttons, QDialog* dialog, const std::function<void()>& ok,
                    const std::function<void()>& help) {
    QObject::connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, dialog, ok);
    QObject::connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, dialog,
                     [dialog] { dialog->reject(); });
    QObject::connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, dialog, help);
}

} // namespace

PasswordDialog::PasswordDialog(QWidget* parent, PasswordPromptForm& form)
    : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("PasswordDialog"));
    setWindowTitle(QStringLiteral("Password"));

    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("Please enter your password below"), this);
    layout->addWidget(prompt);
    m_password = maskedEdit(this, "password", m_form.password, m_form.editLimit());
    m_password->setAccessibleName(prompt->text());
    layout->addWidget(m_password);
    QDialogButtonBox* buttons = okCancelHelp(this);
    layout->addWidget(buttons);

    ConnectButtons(
        buttons, this, [this] { ok(); }, [this] { m_form.help(); });

    m_password->setFocus();
}

void PasswordDialog::ok() {
    m_form.password = typed(m_password);
    if (m_form.ok())
        accept();
}

void PasswordDialog::reject() {
    if (m_form.cancel())
        QDialog::reject();
}

FilePasswordDialog::FilePasswordDialog(QWidget* parent, FilePasswordForm& form)
    : QDialog(parent), m_form(form) {
    const bool already = m_form.alreadyProtected();
    setObjectName(already ? QStringLiteral("FilePasswordAlreadyDialog")
                          : QStringLiteral("FilePasswordDialog"));
    setWindowTitle(QStringLiteral("File Password"));

    auto* layout = new QVBoxLayout(this);
    if (already) {
        auto* change = new QRadioButton(QStringLiteral("Change the password for this file"), this);
        auto* remove =
            new QRadioButton(QStringLiteral("Cancel password protection for this file"), this);
        change->setObjectName(QStringLiteral("change"));
        remove->setObjectName(QStringLiteral("remove"));
        auto* group = new QButtonGroup(this);
        group->addButton(change);
        group->addButton(remove);
        change->setChecked(m_form.mode() == FilePasswordForm::Mode::Set);
        remove->setChecked(m_form.mode() == FilePasswordForm::Mode::Remove);
        connect(change, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                m_form.chooseChange();
        });
        connect(remove, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                m_form.chooseRemove();
        });
        layout->addWidget(change);
        layout->addWidget(remove);
    }
    auto* prompt =
        new QLabel(QStringLiteral("Please enter a password of no more than ten characters"), this);
    layout->addWidget(prompt);
    m_password = maskedEdit(this, "password", m_form.password);
    m_password->setAccessibleName(prompt->text());
    layout->addWidget(m_password);
    auto* confirm = new QLabel(QStringLiteral("Confirm password by entering it again"), this);
    layout->addWidget(confirm);
    m_confirmation = maskedEdit(this, "confirmation", m_form.confirmation);
    m_confirmation->setAccessibleName(confirm->text());
    layout->addWidget(m_confirmation);
    QDialogButtonBox* buttons = okCancelHelp(this);
    layout->addWidget(buttons);

    ConnectButtons(
        buttons, this, [this] { ok(); }, [this] { m_form.help(); });

    m_password->setFocus();
}

void FilePasswordDialog::ok() {
    m_form.password = typed(m_password);
    m_form.confirmation = typed(m_confirmation);
    if (m_form.ok())
        accept();
}

void FilePasswordDialog::reject() {
    if (m_form.cancel())
        QDialog::reject();
}

int RunPasswordPrompt(QWidget* parent, Host& host, const std::string& stored) {
    PasswordPromptForm form(host, stored);
    PasswordDialog dialog(parent, form);
    dialog.exec();
    return form.result();
}

int RunFilePasswordDialog(QWidget* parent, Host& host, std::string& password, int hasPassword) {
    FilePasswordForm form(host, password, hasPassword);
    FilePasswordDialog dialog(parent, form);
    dialog.exec();
    password = form.resultPassword();
    return form.resultFlag();
}

} // namespace corvane
