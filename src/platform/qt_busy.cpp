#include "platform/qt_host.h"
#include "platform/qt_text.h"

#include <QGuiApplication>
#include <QProgressDialog>

#include <algorithm>
#include <memory>

namespace corvane {

// The wait pointer for as long as the work runs, and the progress window when asked for. The
// window has no Cancel: the work cannot stop half way. A message ends both at once (see
// QtHost::endBusyIndicators).
class QtBusy : public BusyIndicator {
public:
    QtBusy(QtHost& host, QWidget* parent, const QString& label, bool withProgress) : m_host(host) {
        m_host.m_busy.push_back(this);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (withProgress) {
            m_dialog = std::make_unique<QProgressDialog>(label, QString(), 0, kSteps, parent);
            m_dialog->setObjectName(QStringLiteral("BusyProgress"));
            m_dialog->setWindowTitle(QStringLiteral("Corvane 95"));
            m_dialog->setCancelButton(nullptr);
            m_dialog->setWindowModality(Qt::ApplicationModal);
            m_dialog->setMinimumDuration(0);
            m_dialog->setAutoClose(false);
            m_dialog->setAutoReset(false);
            m_dialog->setValue(0); // shows it (and lets it paint) at once
        }
    }
    ~QtBusy() override {
        end();
        std::erase(m_host.m_busy, this);
    }

    void progress(std::uint64_t done, std::uint64_t total) override {
        if (!m_dialog || total == 0)
            return;
        m_dialog->setValue(static_cast<int>(std::min(done, total) * kSteps / total));
    }

    // The window goes for good (with its timer that would show it later) and the pointer is
    // the normal one again.
    void end() {
        if (m_ended)
            return;
        m_ended = true;
        if (m_dialog) {
            m_dialog->reset();
            m_dialog->close();
            m_dialog.reset();
        }
        QGuiApplication::restoreOverrideCursor();
    }

private:
    static constexpr int kSteps = 1000;
    QtHost& m_host;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_ended = false;
};

std::unique_ptr<BusyIndicator> QtHost::busy(const std::string& label, bool withProgress) {
    return std::make_unique<QtBusy>(*this, m_mainWindow, FromAnsi(label), withProgress);
}

void QtHost::endBusyIndicators() {
    for (QtBusy* busy : m_busy)
        busy->end();
}

} // namespace corvane
