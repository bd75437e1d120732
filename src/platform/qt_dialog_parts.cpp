#include "platform/qt_dialog_parts.h"

#include <QHBoxLayout>
#include <QPushButton>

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

} // namespace corvane
