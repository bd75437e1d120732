#pragma once

#include "audit/audit_form.h"
#include "entry/entry_session.h"

#include <QDialog>

#include <map>

class QComboBox;
class QLineEdit;
class QListView;

namespace corvane {

class AuditLines;
class CommentList;
class Host;
struct ProgramSettings;

// "AuditDialog", bound to an AuditForm. The entry dialog that Modify opens is given as a
// runner, so that it opens over this dialog.
class AuditDialog : public QDialog {
    Q_OBJECT
public:
    AuditDialog(AuditForm& form, QWidget* parent = nullptr);

    // Sets how Modify runs the entry dialog.
    void setEntryDialog(EntryDialogRunner run) { m_run = std::move(run); }

    // Quit, Escape and the close box.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(int buttonId);
    void modify();
    void showForm();
    void showList();
    void applyFocus();

    AuditForm& m_form;
    EntryDialogRunner m_run;
    std::map<int, QLineEdit*> m_edits;
    QComboBox* m_comment = nullptr;
    QListView* m_list = nullptr;
    AuditLines* m_lines = nullptr;
    bool m_showing = false;
};

// Entries > Audit over the account's entries: runs the dialog modally over parent and returns
// how many entries its hand-offs to the entry dialog changed or added. The entries are left in
// the dialog's order; the caller sorts them back.
int RunAuditDialog(QWidget* parent, Host& host, const ProgramSettings& settings,
                   CommentList& comments, DLL<Entry>& entries);

} // namespace corvane
