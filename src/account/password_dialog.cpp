/*
 * Builds the Qt dialogs that ask for an account's password and that set, change or remove a file's
 * protection. Each dialog is a thin view over a form object, which holds the typed text and
 * decides every outcome. OK copies the masked edits into the form, calls the form's ok() and
 * accepts only if it agrees; Cancel and Escape both go through the overridden reject(), which
 * closes only when the form's cancel() allows it. The Run functions build a form and a dialog on
 * the stack, run the dialog modally and read the result back from the form, so the form always
 * outlives its dialog.
 */
#include "account/password_dialog.h"

#include "model/password_forms.h"
#include "platform/host.h"
#include "platform/qt_ansi_validator.h"
#include "platform/qt_text.h"

#include <QApplication>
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

// The edit is parented to the dialog, so Qt deletes it with the dialog. It starts from the form's
// stored 8-bit text, converted with FromAnsi.
QLineEdit* maskedEdit(QWidget* parent, const char* name, const std::string& text,
                      int limit = kPasswordEditLimit) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    // This caps both typing and pasting; in the file dialog, showProtection later replaces the
    // limit to suit the chosen form.
    edit->setMaxLength(limit);
    // A pasted control character is kept for the form, which refuses it with a message
    // rather than change a password the user cannot see.
    RefuseNonAnsi(edit, ControlChars::Keep);
    edit->setText(FromAnsi(text));
    return edit;
}

// OK, Cancel and Help in a row; OK is the default button.
QDialogButtonBox* okCancelHelp(QDialog* dialog) {
    // The buttons are added one by one so that each can be given its own text, object name and
    // connection, instead of using the box's standard accepted and rejected signals.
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
    // As the default button, OK is pressed by Enter in either edit.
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
    // OK is wired to clicked rather than to the box's accepted signal, so pressing it never closes
    // the dialog by itself; only the form's verdict in ok() does.
    QObject::connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, dialog, ok);
    // This calls the virtual reject(), so the dialog's override asks the form before anything
    // closes, exactly as Escape does.
    QObject::connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, dialog,
                     [dialog] { dialog->reject(); });
    QObject::connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, dialog, help);
}

} // namespace

// m_form is a reference, so the form must outlive the dialog; the Run functions keep both on the
// same stack frame.
PasswordDialog::PasswordDialog(QWidget* parent, PasswordPromptForm& form)
    : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("PasswordDialog"));
    setWindowTitle(QStringLiteral("Password"));

    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("Please enter your password below"), this);
    layout->addWidget(prompt);
    // The limit comes from the form, which knows how long a password it will check.
    m_password = maskedEdit(this, "password", m_form.password, m_form.editLimit());
    // The prompt text doubles as the accessible name, so a screen reader announces what the
    // unlabelled masked edit is for.
    m_password->setAccessibleName(prompt->text());
    layout->addWidget(m_password);
    QDialogButtonBox* buttons = okCancelHelp(this);
    layout->addWidget(buttons);

    // Both lambdas use the dialog as their connection context, so they are dropped when the dialog
    // is destroyed and never reach a dead form.
    ConnectButtons(
        buttons, this, [this] { ok(); }, [this] { m_form.help(); });

    m_password->setFocus();
}

void PasswordDialog::ok() {
    // The text is copied before the check, because the form checks only its own copy.
    m_form.password = typed(m_password);
    // An encrypted account's check derives its key: about a second.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opens = m_form.ok();
    // The cursor is restored before accepting, on either outcome, so a refused password leaves the
    // dialog open with a normal pointer.
    QApplication::restoreOverrideCursor();
    if (opens)
        accept();
}

void PasswordDialog::reject() {
    // When the form refuses to cancel, the dialog simply stays open.
    if (m_form.cancel())
        QDialog::reject();
}

FilePasswordDialog::FilePasswordDialog(QWidget* parent, FilePasswordForm& form)
    : QDialog(parent), m_form(form) {
    // For a file that already has a password, the dialog adds a change-or-remove choice and uses a
    // different object name.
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
        // All four radio buttons share the dialog as their parent; the two button groups keep
        // change/remove exclusive apart from encrypted/scrambled, instead of one set of four.
        auto* group = new QButtonGroup(this);
        group->addButton(change);
        group->addButton(remove);
        // The initial checks are set before the toggled signals are connected, so building the
        // dialog never calls chooseChange or chooseRemove.
        change->setChecked(m_form.mode() == FilePasswordForm::Mode::Set);
        remove->setChecked(m_form.mode() == FilePasswordForm::Mode::Remove);
        // toggled fires for the button going off as well as the one going on; only the one going
        // on tells the form.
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
    // The form: each choice with one sentence on what it means.
    using Protection = FilePasswordForm::Protection;
    auto* encrypted = new QRadioButton(QString::fromLatin1(kEncryptedChoice), this);
    auto* scrambled = new QRadioButton(QString::fromLatin1(kScrambledChoice), this);
    encrypted->setObjectName(QStringLiteral("encrypted"));
    scrambled->setObjectName(QStringLiteral("scrambled"));
    auto* forms = new QButtonGroup(this);
    forms->addButton(encrypted);
    forms->addButton(scrambled);
    // These are set before connecting for the same reason: the form's protection is only read
    // here, not chosen again.
    encrypted->setChecked(m_form.protection() == Protection::Encrypted);
    scrambled->setChecked(m_form.protection() == Protection::Scrambled);
    auto explain = [this](const char* text) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setWordWrap(true);
        label->setIndent(20);
        return label;
    };
    layout->addWidget(encrypted);
    layout->addWidget(explain(kEncryptedExplained));
    layout->addWidget(scrambled);
    layout->addWidget(explain(kScrambledExplained));
    m_warning = new QLabel(QString::fromLatin1(kForgottenWarning), this);
    m_warning->setObjectName(QStringLiteral("warning"));
    m_warning->setWordWrap(true);
    QFont bold = m_warning->font();
    bold.setBold(true);
    m_warning->setFont(bold);
    layout->addWidget(m_warning);
    // showProtection runs on both the off and the on toggle, and it reads the form, so the last
    // call always shows the chosen form.
    connect(encrypted, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_form.chooseProtection(Protection::Encrypted);
        showProtection();
    });
    connect(scrambled, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_form.chooseProtection(Protection::Scrambled);
        showProtection();
    });

    // The prompt stays empty until showProtection fills it, along with the edits' limits.
    m_prompt = new QLabel(this);
    layout->addWidget(m_prompt);
    m_password = maskedEdit(this, "password", m_form.password, kPasswordEditLimit);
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

    // This must come after m_prompt, m_password, m_confirmation and m_warning all exist, because
    // it uses each of them.
    showProtection();
    setMinimumWidth(460);
    m_password->setFocus();
}

void FilePasswordDialog::showProtection() {
    const bool encrypted = m_form.protection() == FilePasswordForm::Protection::Encrypted;
    m_prompt->setText(encrypted ? QStringLiteral("Please enter a password (a long phrase is "
                                                 "strongest)")
                                : QStringLiteral("Please enter a password of no more than ten "
                                                 "characters"));
    m_password->setAccessibleName(m_prompt->text());
    // A few characters more than the form takes, so that an over-long one gets the message.
    const int limit = encrypted ? kEncryptedPasswordMax + 1 : kPasswordEditLimit;
    m_password->setMaxLength(limit);
    m_confirmation->setMaxLength(limit);
    m_warning->setVisible(encrypted);
}

void FilePasswordDialog::ok() {
    // Both edits are copied so that the form can compare the password with its confirmation.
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
    // The value returned by exec() is ignored; form.result() alone says whether a password was
    // typed.
    dialog.exec();
    return form.result();
}

int RunUnlockPrompt(QWidget* parent, Host& host, const PasswordCheck& check) {
    PasswordPromptForm form(host, check);
    PasswordDialog dialog(parent, form);
    dialog.exec();
    return form.result();
}

std::optional<PasswordChoice> RunFileProtectionDialog(QWidget* parent, Host& host,
                                                      const std::string& password, int hasPassword,
                                                      bool encrypted) {
    FilePasswordForm form(host, password, hasPassword, encrypted);
    FilePasswordDialog dialog(parent, form);
    // Only here is the dialog's own result used: a dialog that was not accepted gives nullopt
    // before the form is read.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PasswordChoice choice;
    choice.hasPassword = form.resultFlag();
    if (form.resultEncrypted()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The passphrase is taken into a local so that the copy can be wiped as soon as the key is
        // derived.
        std::string passphrase = form.resultPassphrase();
        choice.ageKey = AgeKey::Derive(passphrase);
        WipeText(passphrase);
        // The cursor is restored before the message box, so the warning is not shown under the
        // busy pointer.
        QApplication::restoreOverrideCursor();
        // A key that tests false after Derive means the derivation failed; the choice is dropped,
        // so the caller keeps the old password.
        if (!choice.ageKey) {
            host.messageBox("There is not enough memory to encrypt the account.  Its password "
                            "is unchanged.",
                            "File Password", MessageButtons::Ok, MessageIcon::Warning);
            return std::nullopt;
        }
    } else if (choice.hasPassword) {
        choice.password = form.resultPassword();
    }
    return choice;
}

int RunFilePasswordDialog(QWidget* parent, Host& host, std::string& password, int hasPassword) {
    FilePasswordForm form(host, password, hasPassword);
    FilePasswordDialog dialog(parent, form);
    dialog.exec();
    // password is overwritten with the form's result whether the dialog was accepted or not; the
    // form decides what that result is after Cancel.
    password = form.resultPassword();
    return form.resultFlag();
}

} // namespace corvane
