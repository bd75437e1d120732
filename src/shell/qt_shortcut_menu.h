#pragma once

#include <QMenu>

class QAction;
class QStyleOptionMenuItem;

namespace corvane {

// A menu of the menu tables, whose labels carry their shortcut after a tab ("C&opy\tCtrl+C").
// The action's text is the label alone, so that a screen reader names the item "Copy" and reads
// the shortcut as its accelerator; the menu still draws the shortcut as the table writes it.
class ShortcutMenu : public QMenu {
public:
    using QMenu::QMenu;

    // Gives the action a table label: its text and, after a tab, its shortcut.
    static void SetLabel(QAction* action, const QString& label);
    // What the menu shows for the action: the label, and a tab and the shortcut as written.
    static QString ShownText(const QAction* action);

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

} // namespace corvane
