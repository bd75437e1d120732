#pragma once

#include "tools/calculator_form.h"

#include <QDialog>

#include <map>

class QLineEdit;
class QPushButton;

namespace corvane {

class Host;

// "CalcDialog": the calculator's buttons and display, bound to a CalculatorForm. Keys typed
// anywhere in it press the matching buttons.
class CalcDialog : public QDialog {
    Q_OBJECT
public:
    explicit CalcDialog(Host& host, QWidget* parent = nullptr);

    CalculatorForm& form() { return m_form; }
    QPushButton* button(int id) const;
    QLineEdit* display() const { return m_display; }

    // Quit, the window's close button and a frame shutting down end it the same way.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(int id);
    void showDisplay();
    // A key typed in the dialog; false when it is not one of the calculator's.
    bool typeKey(int key, const QString& text);

    CalculatorForm m_form;
    QLineEdit* m_display = nullptr;
    std::map<int, QPushButton*> m_buttons;
};

} // namespace corvane
