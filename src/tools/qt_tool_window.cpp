/*
 * Places tool windows beside the main frame and keeps their keys away from its shortcuts.
 * KeepKeysFromFrame installs one filter, owned by the window, on the window and on the children it
 * has at that moment. PlaceBesideFrame picks a first position from the frame's outer geometry and
 * the screen's available area.
 */
#include "tools/qt_tool_window.h"

#include <algorithm>

#include <QEvent>
#include <QObject>
#include <QScreen>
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
    // A single filter serves every widget. Because the window is its parent, it is deleted along
    // with the window.
    auto* claim = new ShortcutClaim(window);
    window->installEventFilter(claim);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(claim);
}

void PlaceBesideFrame(QWidget* tool, const QWidget* frame, bool nearTop) {
    // Not shown yet, the tool has no title bar: allow for one.
    const int titleBar = 2 * tool->fontMetrics().height();
    const QSize size = tool->size() + QSize(0, titleBar);
    const QRect outer = frame->frameGeometry();
    const QRect screen = frame->screen() ? frame->screen()->availableGeometry() : outer;
    const int gap = 8;
    int x = outer.right() + gap;
    if (x + size.width() > screen.right())
        x = outer.right() - size.width() - 2 * gap;
    int y = nearTop ? outer.top() + 4 * titleBar : outer.bottom() - size.height() - 2 * titleBar;
    // std::max keeps the upper bound at or above the lower one, as std::clamp requires. A tool
    // larger than the screen is then pinned to the screen's left or top edge.
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() - size.width()));
    y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() - size.height()));
    tool->move(x, y);
}

} // namespace corvane
