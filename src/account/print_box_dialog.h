#pragma once

#include "account/print_driver.h"

#include <QDialog>
#include <QPointer>

class QPushButton;

namespace corvane {

// The small "Printing . . ." box with its Cancel button, shown while pages go out.
class PrintBoxDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kCancelId = 2;

    explicit PrintBoxDialog(QWidget* parent);

signals:
    void cancelPressed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Escape is Cancel
};

// Printing progress for an owner window: the owner is disabled and the box shown while the job
// runs; events are let through between pages so that Cancel can be pressed.
class QtPrintProgress : public PrintProgress {
public:
    explicit QtPrintProgress(QWidget* owner);
    ~QtPrintProgress() override;

    void begin() override;
    bool pump() override;
    void end() override;

    PrintBoxDialog* box() const { return m_box; }

private:
    void cancel();

    QPointer<QWidget> m_owner;
    QPointer<PrintBoxDialog> m_box;
    bool m_cancelled = false;
};

} // namespace corvane
