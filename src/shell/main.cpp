#include "platform/qt_host.h"
#include "shell/frame_window.h"
#include "shell/program.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    corvane::QtHost host;
    corvane::Program program;
    program.configDirectory = corvane::CurrentConfigDirectory();
    corvane::CorvaneFrame frame(program, host);
    host.setMainWindow(&frame);
    frame.show();
    return app.exec();
}
