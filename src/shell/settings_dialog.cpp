/*
 * Builds the three settings dialogs as views over their form objects. Widgets start from the
 * form's state, and every toggle or click goes straight to the form. OK, Cancel and Help each ask
 * the form whether to close. Each Run function builds a form over ProgramSettings, shows the
 * dialog modally and reports form.accepted(), which in the shown forms only ok() sets. The main
 * window dialog keeps its radio buttons in a map by id, so that after each click it can re-check
 * whatever the form says is chosen.
 */
#include "shell/settings_dialog.h"

#include "platform/qt_dialog_parts.h"
#include "platform/qt_text.h"
#include "program/program_settings.h"
#include "shell/settings_forms.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvane {

namespace {

QString idName(int id) {
    return QStringLiteral("id%1").arg(id);
}

// The OK, Cancel and Help row every settings dialog ends with. OK and Cancel go through the
// form; Help asks for the topic and leaves the dialog open.
template <typename Form> QHBoxLayout* buttonRow(QDialog* dialog, Form& form, int helpId) {
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(FromAnsi(kSettingsOkLabel), dialog);
    auto* cancel = new QPushButton(FromAnsi(kSettingsCancelLabel), dialog);
    auto* help = new QPushButton(FromAnsi(kSettingsHelpLabel), dialog);
    ok->setObjectName(idName(kSettingsOkId));
    cancel->setObjectName(idName(kSettingsCancelId));
    // OK and Cancel share their ids across all three dialogs, while the Help button takes the id
    // of its own dialog.
    help->setObjectName(idName(helpId));
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    // The dialog closes only when the form's answer is true; a false answer leaves it open with
    // the choices intact.
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, &form] {
        if (form.ok())
            dialog->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog, &form] {
        if (form.cancel())
            dialog->reject();
    });
    // Help asks the form for its topic and never closes the dialog.
    QObject::connect(help, &QPushButton::clicked, dialog, [&form] { form.help(); });
    return row;
}

template <typename Form>
QCheckBox* boundCheckBox(QDialog* dialog, Form& form, int id, const char* label) {
    auto* box = new QCheckBox(FromAnsi(label), dialog);
    box->setObjectName(idName(id));
    // The initial check is set before the connection exists, so the starting value is not echoed
    // back into the form. After that, toggled reports both mouse and keyboard changes.
    box->setChecked(form.checked(id));
    QObject::connect(box, &QCheckBox::toggled, dialog,
                     [&form, id](bool on) { form.setChecked(id, on); });
    return box;
}

} // namespace

PrintSettingsDialog::PrintSettingsDialog(PrintSettingsForm& form, QWidget* parent)
    : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("PrintSettingsDialog"));
    setWindowTitle(FromAnsi(kPrintSettingsTitle));
    auto* layout = new QVBoxLayout(this);
    // One check box is added for each table entry, in table order, so the table decides the
    // layout.
    for (const SettingsControl& c : kPrintSettingsBoxes)
        layout->addWidget(boundCheckBox(this, m_form, c.id, c.label));
    layout->addLayout(buttonRow(this, m_form, kPrintSettingsHelpId));
}

MainWindowSettingsDialog::MainWindowSettingsDialog(MainWindowSettingsForm& form, QWidget* parent)
    : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("MainWindowSettingsDialog"));
    setWindowTitle(FromAnsi(kMainWindowSettingsTitle));
    auto* layout = new QVBoxLayout(this);

    // Radio buttons are exclusive within their group box.
    auto addGroup = [&](const char* title, const auto& radios) {
        auto* group = new QGroupBox(FromAnsi(title), this);
        auto* groupLayout = new QVBoxLayout(group);
        for (const SettingsControl& c : radios) {
            auto* radio = new QRadioButton(FromAnsi(c.label), group);
            radio->setObjectName(idName(c.id));
            groupLayout->addWidget(radio);
            // The map is keyed by control id, which lets showRadios find a button from the form's
            // chosen id.
            m_radios[c.id] = radio;
            const int id = c.id;
            // The connection uses clicked rather than toggled, so the setChecked calls in
            // showRadios do not feed back into clickRadio.
            connect(radio, &QRadioButton::clicked, this, [this, id] {
                m_form.clickRadio(id);
                showRadios();
            });
        }
        TabToCheckedRadio(group);
        layout->addWidget(group);
    };
    addGroup(kChronologicalGroupLabel, kChronologicalRadios);
    addGroup(kHeadingGroupLabel, kHeadingRadios);
    layout->addLayout(buttonRow(this, m_form, kMainWindowSettingsHelpId));
    // After both groups exist, the form's starting choice is checked. An unset chronological
    // display, for instance, checks the Uncleared button.
    showRadios();
}

// This runs after every click, so the buttons show the form's state even when the form ignores an
// id.
void MainWindowSettingsDialog::showRadios() {
    // Checking one button of a group unchecks the others.
    for (auto& [id, radio] : m_radios)
        if (m_form.checked(id))
            radio->setChecked(true);
}

TransactionSettingsDialog::TransactionSettingsDialog(TransactionSettingsForm& form, QWidget* parent)
    : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("TransactionSettingsDialog"));
    setWindowTitle(FromAnsi(kTransactionSettingsTitle));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(FromAnsi(kTransactionSettingsText), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    for (const TransactionBox& b : kTransactionBoxes)
        layout->addWidget(boundCheckBox(this, m_form, b.id, b.label));
    layout->addLayout(buttonRow(this, m_form, kTransactionSettingsHelpId));
}

bool RunPrintSettingsDialog(QWidget* parent, Host& host, ProgramSettings& settings) {
    PrintSettingsForm form(host, settings);
    PrintSettingsDialog dialog(form, parent);
    // The exec() result is ignored: Cancel and closing the window both leave form.accepted()
    // false.
    dialog.exec();
    return form.accepted();
}

bool RunMainWindowSettingsDialog(QWidget* parent, Host& host, ProgramSettings& settings) {
    MainWindowSettingsForm form(host, settings);
    MainWindowSettingsDialog dialog(form, parent);
    dialog.exec();
    return form.accepted();
}

bool RunTransactionSettingsDialog(QWidget* parent, Host& host, ProgramSettings& settings) {
    TransactionSettingsForm form(host, settings);
    TransactionSettingsDialog dialog(form, parent);
    dialog.exec();
    return form.accepted();
}

} // namespace corvane
