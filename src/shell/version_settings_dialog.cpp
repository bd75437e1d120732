/*
 * Runs a modal dialog that chooses whether saves keep earlier versions and where they go. The
 * controls start from the passed settings. A lambda enables the location choices only while
 * keeping is on, and the folder field and Browse only while the other-folder option is chosen. OK
 * is refused until any chosen folder is an absolute path to an existing directory. The new
 * settings are then written to configDirectory and copied into the caller's settings even when
 * writing fails.
 */
#include "shell/version_settings_dialog.h"

#include "platform/host.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvane {

void RunVersionSettingsDialog(QWidget* parent, Host& host, const std::string& configDirectory,
                              VersionSettings& settings) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("VersionSettingsDialog"));
    dialog.setWindowTitle(QStringLiteral("Versions"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* enabled = new QCheckBox(
        QStringLiteral("&Keep the version each save replaces (File > Versions... lists them)"),
        &dialog);
    enabled->setChecked(settings.enabled);
    layout->addWidget(enabled);
    auto* beside = new QRadioButton(
        QStringLiteral("In a folder &beside each account (\"NAME.cor versions\")"), &dialog);
    auto* elsewhere = new QRadioButton(QStringLiteral("In &this folder (another disk):"), &dialog);
    layout->addWidget(beside);
    auto* row = new QHBoxLayout;
    row->addWidget(elsewhere);
    auto* folder = new QLineEdit(QString::fromStdString(settings.folder), &dialog);
    folder->setAccessibleName(QStringLiteral("Versions folder"));
    row->addWidget(folder, 1);
    auto* browse = new QPushButton(QStringLiteral("B&rowse..."), &dialog);
    row->addWidget(browse);
    layout->addLayout(row);
    (settings.folder.empty() ? beside : elsewhere)->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    // The lambda captures locals by reference. Every connection has the dialog as its context, so
    // the connections end when the dialog is destroyed at the end of this function.
    auto follow = [&] {
        beside->setEnabled(enabled->isChecked());
        elsewhere->setEnabled(enabled->isChecked());
        folder->setEnabled(enabled->isChecked() && elsewhere->isChecked());
        browse->setEnabled(enabled->isChecked() && elsewhere->isChecked());
    };
    follow();
    QObject::connect(enabled, &QCheckBox::toggled, &dialog, follow);
    // Checking "beside" unchecks "elsewhere", so this one signal covers both radio buttons.
    QObject::connect(elsewhere, &QRadioButton::toggled, &dialog, follow);
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&] {
        // Browsing starts from whatever the field currently holds.
        const QString chosen = QFileDialog::getExistingDirectory(
            &dialog, QStringLiteral("Versions Folder"), folder->text());
        if (!chosen.isEmpty())
            folder->setText(chosen);
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const std::string path = folder->text().toStdString();
        // The folder is checked only when it will be used. "data/old" is refused for not starting
        // with '/', and "/mnt/x" is refused unless it is a directory.
        if (enabled->isChecked() && elsewhere->isChecked() &&
            (path.empty() || path[0] != '/' || !QFileInfo(folder->text()).isDir())) {
            host.messageBox("Please choose a folder that exists, by its full path.", "Versions",
                            MessageButtons::Ok, MessageIcon::Warning);
            // Returning without accept() keeps the dialog open for correction.
            return;
        }
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The folder is stored only when "elsewhere" is chosen, and it is kept even while saving
    // versions is off.
    VersionSettings chosen;
    chosen.enabled = enabled->isChecked();
    if (elsewhere->isChecked())
        chosen.folder = folder->text().toStdString();
    // A failed write warns the user, but the new settings still apply to this run below.
    if (!SaveVersionSettings(configDirectory, chosen)) {
        host.messageBox("The settings could not be written to " +
                            std::string(kVersionSettingsFileName) +
                            "; they hold until Corvane ends.",
                        "Versions", MessageButtons::Ok, MessageIcon::Warning);
    }
    settings = chosen;
}

} // namespace corvane
