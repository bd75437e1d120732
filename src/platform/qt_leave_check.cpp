/*
 * Runs a callback after the user leaves a field, ignoring focus losses caused by window
 * activation, popups or the menu bar. LeavesField holds that rule, and LeaveWatch defers the call
 * to the event loop.
 */
#include "platform/qt_leave_check.h"

#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace corvane {

bool LeavesField(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

namespace {

class LeaveWatch : public QObject {
public:
    LeaveWatch(QWidget* field, std::function<void()> check)
        : QObject(field), m_check(std::move(check)) {
        field->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut &&
            LeavesField(static_cast<QFocusEvent*>(event)->reason()))
            QTimer::singleShot(0, this, [this] { m_check(); });
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_check;
};

} // namespace

void CheckOnLeaving(QWidget* field, std::function<void()> check) {
    new LeaveWatch(field, std::move(check));
}

} // namespace corvane
