#include "platform/qt_host.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    corvane::QtHost host;
    QMainWindow frame;
    frame.setObjectName(QStringLiteral("CorvaneFrame"));
    frame.setWindowTitle(QStringLiteral("Corvane 95"));
    frame.setCentralWidget(new QMdiArea(&frame));
    frame.resize(800, 600);
    host.setMainWindow(&frame);
    frame.show();
    return app.exec();
}
