#pragma once

#include "entry/entry_form.h"
#include "entry/entry_session.h"

#include <QDialog>

#include <map>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace corvane {

class CommentList;
class Host;
struct ProgramSettings;

// "EntryDialog": the widgets of the template bound to an EntryForm. Leaving a field, clicking
// a control and Escape go to the form; the widgets then show what the form holds.
class EntryDialog : public QDialog {
    Q_OBJECT
public:
    // comments and host serve the "C&ustomize" button, which changes the list in place.
    EntryDialog(EntryForm& form, Host& host, CommentList& comments, QWidget* parent = nullptr);

    // Quit, Escape and the close box all ask the form first.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Runs a form action, then shows the form and moves the focus where it asks.
    template <typename Action> void run(Action action);
    // A button's action: the field with the focus is left first, as a click that took the
    // focus would leave it; a refused field keeps the focus and the action is dropped.
    template <typename Action> void clicked(Action action);
    // False when the field with the focus refused its text (or another action is running).
    bool leaveFocusedField();
    void showForm();
    void applyFocus(const std::optional<EntryForm::FocusRequest>& request);
    QWidget* control(int id) const;
    // An arrow on a type chooses the next (Down, Right) or previous one, around the group.
    void arrowToType(QRadioButton* from, int key);

    EntryForm& m_form;
    Host& m_host;
    CommentList& m_comments;

    std::map<int, QLineEdit*> m_edits; // check number, amount, month, day, year
    QComboBox* m_comment = nullptr;
    QCheckBox* m_cleared = nullptr;
    std::map<int, QAbstractButton*> m_radios;
    std::vector<QRadioButton*> m_radioOrder; // as laid out, column by column
    QPlainTextEdit* m_echo = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::vector<std::string> m_shownItems;

    bool m_busy = false;     // an action is running: focus changes it makes are not leaves
    bool m_showing = false;  // the widgets are being set from the form
    bool m_finished = false; // the dialog has ended
};

// Runs the entry dialog once, modally over parent, on the session.
EntryOutcome RunEntryDialog(QWidget* parent, Host& host, const ProgramSettings& settings,
                            CommentList& comments, EntrySession& session);

} // namespace corvane
