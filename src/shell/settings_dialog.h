#pragma once

#include <QDialog>

#include <map>

class QAbstractButton;

namespace corvane {

class Host;
class MainWindowSettingsForm;
class PrintSettingsForm;
class TransactionSettingsForm;
struct ProgramSettings;

// "PrintSettingsDialog": check boxes bound to a PrintSettingsForm.
class PrintSettingsDialog : public QDialog {
    Q_OBJECT
public:
    PrintSettingsDialog(PrintSettingsForm& form, QWidget* parent = nullptr);

private:
    PrintSettingsForm& m_form;
};

// "MainWindowSettingsDialog": two radio groups bound to a MainWindowSettingsForm.
class MainWindowSettingsDialog : public QDialog {
    Q_OBJECT
public:
    MainWindowSettingsDialog(MainWindowSettingsForm& form, QWidget* parent = nullptr);

private:
    void showRadios();

    MainWindowSettingsForm& m_form;
    std::map<int, QAbstractButton*> m_radios;
};

// "TransactionSettingsDialog": check boxes bound to a TransactionSettingsForm.
class TransactionSettingsDialog : public QDialog {
    Q_OBJECT
public:
    TransactionSettingsDialog(TransactionSettingsForm& form, QWidget* parent = nullptr);

private:
    TransactionSettingsForm& m_form;
};

// Each runs its dialog modally over parent and returns whether OK was pressed.
bool RunPrintSettingsDialog(QWidget* parent, Host& host, ProgramSettings& settings);
bool RunMainWindowSettingsDialog(QWidget* parent, Host& host, ProgramSettings& settings);
bool RunTransactionSettingsDialog(QWidget* parent, Host& host, ProgramSettings& settings);

} // namespace corvane
