#include "platform/qt_host.h"
#include "platform/qt_unix_signals.h"
#include "program/program.h"
#include "shell/frame_window.h"
#include "shell/qt_command_line.h"

#include <QApplication>
#include <QSessionManager>

#include <csignal>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    // Lets the desktop match the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.corvane.Corvane"));
    // From here on a signal waits for the event loop instead of ending the program at once.
    corvane::UnixSignalWatcher unixSignals({SIGTERM, SIGHUP, SIGINT});
    corvane::QtHost host;
    corvane::Program program;
    program.configDirectory = corvane::CurrentConfigDirectory();
    program.versions = corvane::LoadVersionSettings(program.configDirectory);
    corvane::CorvaneFrame frame(program, host);
    frame.setFilesToOpen(corvane::FilesFromCommandLine(QApplication::arguments()));
    host.setMainWindow(&frame);
    // Logging out asks about unsaved changes as closing does; Cancel cancels the logout.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &frame,
        [&frame](QSessionManager& manager) {
            if (!frame.commitSession(manager.allowsInteraction()))
                manager.cancel();
            manager.release();
        },
        Qt::DirectConnection);
    // Ended from outside: the unsaved changes are kept beside their accounts.
    QObject::connect(&unixSignals, &corvane::UnixSignalWatcher::received, &frame,
                     [&frame](int) { frame.endBySignal(); });
    frame.show();
    return app.exec();
}
