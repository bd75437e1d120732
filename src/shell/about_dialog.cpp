/*
 * Builds the start-up splash and the About box. Splash is a frameless dialog that accepts itself
 * when its timer runs out or at the first mouse press or key press anywhere in the application. It
 * watches for these through an application-wide event filter, added in the constructor and removed
 * in the destructor. RunSplash waits for it modally. ShowSplash returns at once and lets it give
 * way to other windows. RunAboutBox shows a modal box with the icon, the name and an OK button.
 */
#include "shell/about_dialog.h"

#include "platform/qt_resources.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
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

namespace {

// "EntranceDialog". Nothing in it to press: any click or key anywhere in the program ends it.
class Splash : public QDialog {
public:
    Splash(QWidget* parent, int milliseconds, bool giveWay)
        : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_giveWay(giveWay) {
        setObjectName(QStringLiteral("EntranceDialog"));
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(IconLabel(this));
        auto* text = new QLabel(QStringLiteral("Corvane 95"), this);
        QFont font = text->font();
        font.setPointSize(font.pointSize() * 2);
        font.setBold(true);
        text->setFont(font);
        layout->addWidget(text);
        setStyleSheet(QStringLiteral("QDialog { border: 2px solid #000080; }"));
        // A negative time is raised to zero, so the splash closes at the event loop's next turn.
        QTimer::singleShot(std::max(0, milliseconds), this, &QDialog::accept);
        qApp->installEventFilter(this);
    }
    ~Splash() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            if (isVisible()) {
                // The accept is queued rather than done inside the filter. The press is swallowed
                // only when it is aimed at the splash or its children, so a click on another
                // window still reaches that window.
                QTimer::singleShot(0, this, &QDialog::accept);
                return watched == this || isAncestorOf(qobject_cast<QWidget*>(watched));
            }
            break;
        case QEvent::Show:
            // With giveWay set, any other top-level window that shows closes the splash, except
            // the splash's own parent.
            if (auto* widget = qobject_cast<QWidget*>(watched);
                m_giveWay && widget && widget != this && widget->isWindow() &&
                widget != parentWidget() && isVisible())
                accept();
            break;
        default:
            break;
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    bool m_giveWay;
};

} // namespace

void RunSplash(QWidget* parent, int milliseconds) {
    Splash splash(parent, milliseconds, false);
    splash.exec();
}

QDialog* ShowSplash(QWidget* parent, int milliseconds) {
    auto* splash = new Splash(parent, milliseconds, true);
    // Because the splash is deleted once accepted, the pointer returned to the caller goes stale
    // as soon as the splash closes.
    splash->setAttribute(Qt::WA_DeleteOnClose);
    // Never the active window: a question asked meanwhile must not belong to the splash, which
    // goes (and would take it along) as the question shows.
    splash->setAttribute(Qt::WA_ShowWithoutActivating);
    splash->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    splash->show();
    splash->raise();
    // Painted before the work it stands beside keeps the event loop away.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return splash;
}

void RunAboutBox(QWidget* parent, bool fromAccountMenu) {
    QDialog box(parent);
    box.setObjectName(QStringLiteral("AboutBox"));
    // The title depends on where the box was opened from.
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
    // OK is the default button, so Enter closes the box as well as a click.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    column->addWidget(ok, 0, Qt::AlignRight);
    layout->addLayout(column);
    box.exec();
}

} // namespace corvane
