#pragma once

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>

#include "platform/qt_announce.h"

#include <vector>

namespace corvane::test {

// The controls of a window that a screen reader could not name: edits, combo boxes, lists and
// spin boxes without an accessible name (their own, or their label's through a buddy). The
// edit inside a combo box counts as the box.
inline QStringList UnnamedControls(QWidget* window) {
    QStringList unnamed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool field = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                           qobject_cast<QAbstractItemView*>(w) ||
                           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w);
        // A combo box's own edit and its pop-up list are parts of the box.
        if (!field || w->window() != window || qobject_cast<QComboBox*>(w->parentWidget()) ||
            qobject_cast<QAbstractItemView*>(w->parentWidget()))
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        if (!iface || iface->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.append(w->objectName().isEmpty()
                               ? QString::fromLatin1(w->metaObject()->className())
                               : w->objectName());
    }
    return unnamed;
}

// Pairs of neighbours in the tab order where the second stands before the first in reading
// order (above it, or on its row to its left). Controls inside one group box keep the group's
// own order (a group of radio buttons in columns reads column by column).
inline QStringList TabOrderBreaks(QWidget* window) {
    QList<QWidget*> chain;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled() &&
            !chain.contains(w))
            chain.append(w);
    auto box = [window](QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
    auto group = [](QWidget* w) {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* g = qobject_cast<QGroupBox*>(p))
                return static_cast<QWidget*>(g);
        return static_cast<QWidget*>(nullptr);
    };
    QStringList breaks;
    for (int i = 1; i < chain.size(); ++i) {
        QWidget* a = chain[i - 1];
        QWidget* b = chain[i];
        if (group(a) && group(a) == group(b))
            continue;
        const QRect ra = box(a), rb = box(b);
        const bool above = rb.bottom() < ra.top();
        const bool sameRow = rb.top() < ra.bottom() && ra.top() < rb.bottom();
        const bool left = sameRow && rb.right() < ra.left();
        if (above || left)
            breaks.append(a->objectName() + QStringLiteral(" -> ") + b->objectName());
    }
    return breaks;
}

// One accessibility event as a screen reader would take it: what it names, read when it came.
struct HeardEvent {
    QAccessible::Event type;
    QObject* object; // null for a part without a widget (a cell)
    QString name;    // of the object told about
    QString description;
    bool checked;
    bool focused;
};

// Switches accessibility on for a test and keeps every event the program tells a screen reader
// (the offscreen platform has no bridge: Qt's own events are not seen there).
class AccessibleEvents {
public:
    AccessibleEvents() {
        heard().clear();
        WatchAccessibleEvents(&hear);
        QAccessible::setActive(true);
    }
    ~AccessibleEvents() {
        WatchAccessibleEvents(nullptr);
        QAccessible::setActive(false);
        heard().clear();
    }
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    const std::vector<HeardEvent>& events() const { return heard(); }
    void clear() { heard().clear(); }
    // The descriptions told of, in order: what a screen reader says of the focused object.
    QStringList descriptions() const {
        QStringList said;
        for (const HeardEvent& e : heard())
            if (e.type == QAccessible::DescriptionChanged && !e.description.isEmpty())
                said.append(e.description);
        return said;
    }
    // The events of one type.
    std::vector<HeardEvent> of(QAccessible::Event type) const {
        std::vector<HeardEvent> found;
        for (const HeardEvent& e : heard())
            if (e.type == type)
                found.push_back(e);
        return found;
    }

private:
    static std::vector<HeardEvent>& heard() {
        static std::vector<HeardEvent> events;
        return events;
    }
    static void hear(QAccessibleEvent* event) {
        QAccessibleInterface* iface = event->accessibleInterface();
        HeardEvent e{event->type(), event->object(), {}, {}, false, false};
        if (iface && iface->isValid()) {
            e.name = iface->text(QAccessible::Name);
            e.description = iface->text(QAccessible::Description);
            e.checked = iface->state().checked;
            e.focused = iface->state().focused;
        }
        heard().push_back(e);
    }
};

} // namespace corvane::test
