#include "account/print_box_dialog.h"

#include "platform/qt_dialog_parts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

PrintBoxDialog::PrintBoxDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintDlgBox"));
    setWindowTitle(QStringLiteral("Corvane"));
    // No close box: Cancel is the one way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* text = new QLabel(QStringLiteral("Printing . . ."), this);
    text->setAlignment(Qt::AlignCenter);
    QPushButton* cancel = ControlButton(this, QStringLiteral("Cancel"), kCancelId);
    cancel->setFocusPolicy(Qt::StrongFocus);
    cancel->setDefault(true);
    // Wide enough for the title bar to show the title beside the window manager's buttons.
    setMinimumWidth(2 * fontMetrics().horizontalAdvance(text->text()));
    KeepTitleVisible(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    connect(cancel, &QPushButton::clicked, this, &PrintBoxDialog::cancelPressed);
}

void PrintBoxDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void PrintBoxDialog::reject() {
    emit cancelPressed();
}

QtPrintProgress::QtPrintProgress(QWidget* owner) : m_owner(owner) {}

QtPrintProgress::~QtPrintProgress() {
    end();
}

void QtPrintProgress::begin() {
    m_cancelled = false;
    // The box must not belong to the owner, or disabling the owner would disable it too.
    QWidget* parent = m_owner ? m_owner->window() : nullptr;
    if (parent == m_owner)
        parent = m_owner->parentWidget() ? m_owner->parentWidget()->window() : nullptr;
    m_box = new PrintBoxDialog(parent);
    m_box->setAttribute(Qt::WA_DeleteOnClose, false);
    // Nothing else of the program takes input while the job runs, so no command can close or
    // change what is being printed.
    m_box->setWindowModality(Qt::ApplicationModal);
    QObject::connect(m_box, &PrintBoxDialog::cancelPressed, m_box, [this] { cancel(); });
    if (m_owner) {
        m_owner->setEnabled(false);
        m_box->adjustSize();
        const QRect area = m_owner->rect();
        m_box->move(m_owner->mapToGlobal(area.center()) - m_box->rect().center());
    }
    m_box->show();
    QApplication::processEvents();
}

bool QtPrintProgress::pump() {
    if (!m_cancelled)
        QApplication::processEvents();
    return !m_cancelled;
}

void QtPrintProgress::cancel() {
    m_cancelled = true;
    end();
}

void QtPrintProgress::end() {
    if (m_owner)
        m_owner->setEnabled(true);
    if (m_box) {
        m_box->hide();
        m_box->deleteLater();
        m_box = nullptr;
    }
}

} // namespace corvane
