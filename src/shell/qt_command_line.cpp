/*
 * Turns Qt's argument list into account files to open, skipping the program's name, empty
 * arguments and options.
 */
#include "shell/qt_command_line.h"

#include "platform/qt_host.h"

namespace corvane {

std::vector<FileChoice> FilesFromCommandLine(const QStringList& arguments) {
    std::vector<FileChoice> files;
    // Options are skipped until the first "--". Given {"prog", "-v", "--", "-x"}, only "-x" is
    // kept.
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (options && argument == QLatin1String("--")) {
            options = false;
            continue;
        }
        if (argument.isEmpty() || (options && argument.startsWith(QLatin1Char('-'))))
            continue;
        files.push_back(FileChoiceFromPath(argument));
    }
    return files;
}

} // namespace corvane
