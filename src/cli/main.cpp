// corvane-cli: an account's register, balances and exports without a display.
#include "cli/cli_commands.h"
#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "model/atomic_file.h"

#include <csignal>
#include <unistd.h>

#ifndef CORVANE_VERSION
// The version printed when the build defines no CORVANE_VERSION.
#define CORVANE_VERSION "unknown"
#endif

int main(int argc, char** argv) {
    using namespace corvane;
    // A closed pipe (corvane-cli register ... | head) ends the output quietly.
    std::signal(SIGPIPE, SIG_DFL);
    // Skips the program name when argc is above zero; with argc zero the list is empty.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string error;
    std::optional<CliOptions> options = ParseCommandLine(args, error);
    if (!options) {
        // Parse errors go to standard error with a hint and exit with ExitUsage (2).
        PrintError("", error + " (corvane-cli --help tells how to use it)");
        return ExitUsage;
    }
    if (options->help) {
        const std::string usage = UsageText();
        // A failed write of the help text gives ExitError rather than ExitDone.
        return WriteAll(STDOUT_FILENO, usage) ? ExitDone : ExitError;
    }
    if (options->version) {
        const std::string version = std::string("corvane-cli ") + CORVANE_VERSION + "\n";
        return WriteAll(STDOUT_FILENO, version) ? ExitDone : ExitError;
    }
    CliHost host;
    // Every other request goes to RunCommand, whose result is the exit code.
    return RunCommand(*options, host);
}
