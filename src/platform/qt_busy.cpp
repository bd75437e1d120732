#include "platform/qt_host.h"
#include "platform/qt_text.h"

#include <QGuiApplication>
#include <QProgressDialog>

#include <algorithm>
#include <memory>

namespace corvane {

namespace {

// The wait pointer for as long as the work runs, and the progress window when asked for. The
// window has no Cancel: the work cannot stop half way.
class QtBusy : public BusyIndicator {
public:
    QtBusy(QWidget* parent, const QString& label, bool withProgress) {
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
        if (m_dialog)
            m_dialog->close();
        QGuiApplication::restoreOverrideCursor();
    }

    void progress(std::uint64_t done, std::uint64_t total) override {
        if (!m_dialog || total == 0)
            return;
        m_dialog->setValue(static_cast<int>(std::min(done, total) * kSteps / total));
    }

private:
    static constexpr int kSteps = 1000;
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace

std::unique_ptr<BusyIndicator> QtHost::busy(const std::string& label, bool withProgress) {
    return std::make_unique<QtBusy>(m_mainWindow, FromAnsi(label), withProgress);
}

} // namespace corvane
