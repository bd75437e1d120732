#include "shell/qt_shortcut_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QStyleOptionMenuItem>

namespace corvane {

namespace {

// The shortcut as the table writes it ("Alt+z"; Qt would write "Alt+Z").
const char* const kShownShortcut = "shownShortcut";

} // namespace

void ShortcutMenu::SetLabel(QAction* action, const QString& label) {
    const qsizetype tab = label.indexOf(QLatin1Char('\t'));
    action->setText(label.left(tab));
    if (tab < 0)
        return;
    const QString shortcut = label.mid(tab + 1);
    action->setProperty(kShownShortcut, shortcut);
    action->setShortcut(QKeySequence::fromString(shortcut, QKeySequence::PortableText));
    // The frame's own accelerators carry the keys wherever the keyboard is; this one only names
    // the key (a window-wide one would make both ambiguous).
    action->setShortcutContext(Qt::WidgetShortcut);
}

QString ShortcutMenu::ShownText(const QAction* action) {
    const QString shortcut = action->property(kShownShortcut).toString();
    return shortcut.isEmpty() ? action->text() : action->text() + QLatin1Char('\t') + shortcut;
}

void ShortcutMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    if (option->menuItemType == QStyleOptionMenuItem::Normal ||
        option->menuItemType == QStyleOptionMenuItem::DefaultItem)
        option->text = ShownText(action);
}

} // namespace corvane
