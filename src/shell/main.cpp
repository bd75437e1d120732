#include "platform/qt_host.h"
#include "program/program.h"
#include "shell/frame_window.h"
#include "shell/qt_command_line.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    // Lets the desktop match the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.corvane.Corvane"));
    corvane::QtHost host;
    corvane::Program program;
    program.configDirectory = corvane::CurrentConfigDirectory();
    corvane::CorvaneFrame frame(program, host);
    frame.setFilesToOpen(corvane::FilesFromCommandLine(QApplication::arguments()));
    host.setMainWindow(&frame);
    frame.show();
    return app.exec();
}
