/*
 * Declares the Qt dialog over a VersionsForm; after it ends, the caller reads which action ended
 * it and which row index was chosen.
 */
#pragma once

#include "account/versions_form.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace corvane {

// File > Versions...: the account's earlier versions, newest first.
class VersionsDialog : public QDialog {
public:
    // None means closed without choosing; finish sets the others only when a row is current.
    enum class Action { None, Open, Restore, SaveCopy };

    VersionsDialog(QWidget* parent, VersionsForm& form);

    Action action() const { return m_action; }
    std::size_t chosen() const { return m_chosen; }

private:
    void fillRows();
    void fillNextChange();
    void selectionChanged();
    void finish(Action action);
    int current() const;

    VersionsForm& m_form;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_pin = nullptr;
    // Index of the next row whose values fillNextChange fills.
    std::size_t m_nextChange = 0;
    Action m_action = Action::None;
    std::size_t m_chosen = 0;
};

} // namespace corvane
