#include "tools/qt_tool_keys.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace corvane {

namespace {

class ShortcutClaim : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            // Accepted, the key goes on to the focused widget as a plain key press.
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void KeepKeysFromFrame(QWidget* window) {
    auto* claim = new ShortcutClaim(window);
    window->installEventFilter(claim);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(claim);
}

} // namespace corvane
