#include "shell/about_dialog.h"

#include "platform/qt_resources.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane {

namespace {

QLabel* IconLabel(QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(SharpIcon(QStringLiteral(":/corvane_icon.xpm")).pixmap(32, 32));
    return icon;
}

} // namespace

void RunSplash(QWidget* parent, int milliseconds) {
    QDialog splash(parent, Qt::Dialog | Qt::FramelessWindowHint);
    splash.setObjectName(QStringLiteral("EntranceDialog"));
    auto* layout = new QHBoxLayout(&splash);
    layout->addWidget(IconLabel(&splash));
    auto* text = new QLabel(QStringLiteral("Corvane 95"), &splash);
    QFont font = text->font();
    font.setPointSize(font.pointSize() * 2);
    font.setBold(true);
    text->setFont(font);
    layout->addWidget(text);
    splash.setStyleSheet(QStringLiteral("QDialog { border: 2px solid #000080; }"));
    QTimer::singleShot(std::max(0, milliseconds), &splash, &QDialog::accept);
    splash.exec();
}

void RunAboutBox(QWidget* parent, bool fromAccountMenu) {
    QDialog box(parent);
    box.setObjectName(QStringLiteral("AboutBox"));
    box.setWindowTitle(fromAccountMenu ? QStringLiteral("About Corvane")
                                       : QStringLiteral("About Corvane 95"));
    auto* layout = new QHBoxLayout(&box);
    layout->addWidget(IconLabel(&box), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(QStringLiteral("Corvane 95 version 2.0b"), &box));
    column->addWidget(
        new QLabel(QStringLiteral("Personal Finance Software for Microsoft Windows 95"), &box));
    auto* ok = new QPushButton(QStringLiteral("&OK"), &box);
    ok->setObjectName(QStringLiteral("id1"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    column->addWidget(ok, 0, Qt::AlignRight);
    layout->addLayout(column);
    box.exec();
}

} // namespace corvane
