/*
 * Helpers for building dialogs. They name widgets after control ids, make buttons that take the
 * focus only from Tab, and lay out right-aligned button rows chained into the tab order. They also
 * set a minimum window width that leaves the title readable, and send keyboard focus entering a
 * radio group to its checked button.
 */
#include "platform/qt_dialog_parts.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace corvane {

QString ControlName(int id) {
    return QStringLiteral("id%1").arg(id);
}

QPushButton* ControlButton(QWidget* parent, const QString& text, int id) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(ControlName(id));
    // With TabFocus alone, a mouse click never takes the focus.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

namespace {

// Sees the focus come to a radio button of its group from the keyboard.
class CheckedRadioFocus : public QObject {
public:
    explicit CheckedRadioFocus(QWidget* group) : QObject(group), m_group(group) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* radio = qobject_cast<QRadioButton*>(watched);
        // Only a Tab or Backtab onto an unchecked radio is redirected; clicks, and focus landing
        // on the checked radio, pass unchanged.
        if (!radio || radio->isChecked() ||
            (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason))
            return false;
        // Moved once Qt has done with this focus change.
        for (QRadioButton* other : m_group->findChildren<QRadioButton*>())
            if (other->isChecked() && other->isEnabled() && other->isVisible()) {
                // The reason is passed on, so the checked button sees the same Tab or Backtab
                // reason the user gave.
                QTimer::singleShot(0, other, [other, reason] { other->setFocus(reason); });
                break;
            }
        // The event is never consumed: the unchecked radio still gets its FocusIn before the
        // deferred move.
        return false;
    }

private:
    QWidget* m_group;
};

} // namespace

void TabToCheckedRadio(QWidget* group) {
    // The watcher is parented to the group and dies with it; radios added after this call are not
    // watched.
    auto* watcher = new CheckedRadioFocus(group);
    for (QRadioButton* radio : group->findChildren<QRadioButton*>())
        radio->installEventFilter(watcher);
}

QHBoxLayout* ButtonRow(QWidget* previous, std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    // The leading stretch pushes every button to the right.
    row->addStretch();
    for (QPushButton* button : buttons) {
        row->addWidget(button);
        if (previous)
            QWidget::setTabOrder(previous, button);
        // Each button tabs on to the next; with a null previous, the chain starts at the first
        // button.
        previous = button;
    }
    return row;
}

int TitleRoomWidth(const QWidget* window) {
    QString title = window->windowTitle();
    if (title.isEmpty())
        title = QGuiApplication::applicationDisplayName();
    QFont font = window->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Window managers draw an icon and up to three buttons, each about a title bar high, and
    // margins on both sides.
    const int bar = std::max(24, metrics.height() + 8);
    // For a font 16 pixels high, bar is max(24, 24) = 24, so a 100-pixel title needs 100 + 120 +
    // 24 = 244.
    return metrics.horizontalAdvance(title) + 5 * bar + 24;
}

void KeepTitleVisible(QWidget* window) {
    // This only raises the minimum: a larger one already set is kept.
    window->setMinimumWidth(std::max(window->minimumWidth(), TitleRoomWidth(window)));
}

} // namespace corvane
