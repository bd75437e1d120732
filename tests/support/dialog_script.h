#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace corvane::test {

// A control of a dialog by its id (widgets are named "id" and the number).
template <typename T> T* Control(QWidget* dialog, int id) {
    return dialog->findChild<T*>(QStringLiteral("id%1").arg(id));
}

inline void Type(QWidget* dialog, int id, const QString& text) {
    auto* edit = Control<QLineEdit>(dialog, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

inline void Click(QWidget* dialog, int id) {
    auto* button = Control<QAbstractButton>(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    // Near the left edge: a radio button answers clicks on its circle and label only.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Acts on the modal dialogs as they come up, one script step per dialog shown.
class DialogScript {
public:
    void then(std::function<void(QWidget*)> step) { m_steps.push_back(std::move(step)); }
    void start() {
        QTimer::singleShot(0, &m_context, [this] { poll(); });
    }
    bool finished() const { return m_steps.empty(); }

private:
    void poll() {
        if (m_steps.empty())
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last.data() || !modal->isVisible()) {
            // A dialog that stays up after its step was refused: stop rather than hang.
            if (modal && modal == m_last.data() && ++m_waits > 400) {
                ADD_FAILURE() << "the dialog stayed open: " << modal->windowTitle().toStdString();
                m_steps.clear();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                return;
            }
            QTimer::singleShot(5, &m_context, [this] { poll(); });
            return;
        }
        m_waits = 0;
        QApplication::setActiveWindow(modal);
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
        m_last = modal;
        auto step = std::move(m_steps.front());
        m_steps.pop_front();
        step(modal);
        QTimer::singleShot(5, &m_context, [this] { poll(); });
    }

    std::deque<std::function<void(QWidget*)>> m_steps;
    QPointer<QWidget> m_last; // a dialog made again may reuse the old one's address
    int m_waits = 0;
    // Pending polls go with the script: a later test never meets them.
    QObject m_context;
};

} // namespace corvane::test
