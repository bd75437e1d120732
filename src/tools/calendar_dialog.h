#pragma once

#include "tools/calendar_form.h"

#include <QDialog>

namespace corvane {

class Host;

// "CalendarDialog": a modeless window with the month drawn on its surface (control 272).
class CalendarDialog : public QDialog {
    Q_OBJECT
public:
    explicit CalendarDialog(Host& host, QWidget* parent = nullptr);

    CalendarForm& form() { return m_form; }
    QWidget* surface() const { return m_surface; }

    // Quit, the Escape key and the window's close button all end it the same way.
    void reject() override;

private:
    void monthChanged();

    CalendarForm m_form;
    QWidget* m_surface = nullptr;
};

} // namespace corvane
