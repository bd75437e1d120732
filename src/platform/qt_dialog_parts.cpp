#include "platform/qt_dialog_parts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace corvane {

QString ControlName(int id) {
    return QStringLiteral("id%1").arg(id);
}

QPushButton* ControlButton(QWidget* parent, const QString& text, int id) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(ControlName(id));
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QHBoxLayout* ButtonRow(QWidget* previous, std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons) {
        row->addWidget(button);
        if (previous)
            QWidget::setTabOrder(previous, button);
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
    return metrics.horizontalAdvance(title) + 5 * bar + 24;
}

void KeepTitleVisible(QWidget* window) {
    window->setMinimumWidth(std::max(window->minimumWidth(), TitleRoomWidth(window)));
}

} // namespace corvane
