#include "platform/qt_announce.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QWidget>

namespace corvane {

namespace {

AccessibleEventWatcher g_watcher = nullptr;
bool AccessibilityListeningNow();

// Whether anyone switched accessibility on: Qt tells its observers also where the platform has
// no bridge, while QAccessible::isActive() then stays false.
class Listeners : public QAccessible::ActivationObserver {
public:
    Listeners() { QAccessible::installActivationObserver(this); }
    void accessibilityActiveChanged(bool active) override { m_active = active; }
    bool any() const { return m_active || QAccessible::isActive(); }

private:
    bool m_active = false;
};

Listeners& TheListeners() {
    static Listeners listeners;
    return listeners;
}

bool AccessibilityListeningNow() {
    return TheListeners().any();
}

// Descriptions given to cells, by their accessibility id; a cell asks here for its own.
QHash<QAccessible::Id, QString>& CellDescriptions() {
    static QHash<QAccessible::Id, QString> descriptions;
    return descriptions;
}

// A screen reader (Orca 43) reads a description change that Qt 6.4 sends it only as an object,
// and drops it; a notification that shows is spoken. Each window keeps one, a pixel in size,
// that shows the latest announcement as its name.
class Notice : public QWidget {
public:
    explicit Notice(QWidget* window) : QWidget(window) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 1, 1);
    }
};

class NoticeAccessible : public QAccessibleWidget {
public:
    explicit NoticeAccessible(QWidget* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}
};

QAccessibleInterface* MakeNotice(const QString&, QObject* object) {
    if (auto* notice = dynamic_cast<Notice*>(object))
        return new NoticeAccessible(notice);
    return nullptr;
}

void ShowNotice(QWidget* window, const QString& text) {
    if (!window || !AccessibilityListeningNow())
        return;
    static const bool factory = (QAccessible::installFactory(&MakeNotice), true);
    (void)factory;
    Notice* notice = nullptr;
    for (QObject* child : window->children())
        if (auto* n = dynamic_cast<Notice*>(child))
            notice = n;
    if (!notice)
        notice = new Notice(window);
    notice->hide();
    notice->setAccessibleName(text);
    notice->show();
}

} // namespace

bool AccessibilityListening() {
    return TheListeners().any();
}

void WatchAccessibleEvents(AccessibleEventWatcher watcher) {
    TheListeners();
    g_watcher = watcher;
}

void TellAccessibility(QAccessibleEvent* event) {
    if (g_watcher)
        g_watcher(event);
    QAccessible::updateAccessibility(event);
}

void Announce(QWidget* focused, const QString& text) {
    if (!focused)
        return;
    // Qt tells of each new description itself. The same words again are still news (a second
    // tick of the same line): the description changes to nothing first.
    if (focused->accessibleDescription() == text)
        focused->setAccessibleDescription(QString());
    focused->setAccessibleDescription(text);
    ShowNotice(focused->window(), text);
    if (g_watcher) {
        QAccessibleEvent told(focused, QAccessible::DescriptionChanged);
        g_watcher(&told);
    }
}

void Announce(QAccessibleInterface* focused, const QString& text, void (*tell)(QAccessibleEvent*)) {
    if (!focused)
        return;
    if (!tell)
        tell = &TellAccessibility;
    const QAccessible::Id id = QAccessible::uniqueId(focused);
    QHash<QAccessible::Id, QString>& descriptions = CellDescriptions();
    if (descriptions.value(id) == text) {
        descriptions.remove(id);
        QAccessibleEvent cleared(focused, QAccessible::DescriptionChanged);
        tell(&cleared);
    }
    descriptions.insert(id, text);
    if (QWidget* keyboard = QApplication::focusWidget())
        ShowNotice(keyboard->window(), text);
    QAccessibleEvent event(focused, QAccessible::DescriptionChanged);
    tell(&event);
}

QString AnnouncedText(QAccessibleInterface* object) {
    return object ? CellDescriptions().value(QAccessible::uniqueId(object)) : QString();
}

QAccessibleInterface* ItemCell(QAbstractItemView* view, const QModelIndex& index) {
    if (!view || !index.isValid())
        return nullptr;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    return cells ? cells->cellAt(index.row(), index.column()) : nullptr;
}

} // namespace corvane
