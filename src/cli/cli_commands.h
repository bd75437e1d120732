#pragma once

#include "cli/cli_host.h"
#include "cli/cli_options.h"

namespace corvane {

// Runs one command of the command line; returns its exit code. Each command is one function
// in a table.
int RunCommand(const CliOptions& options, CliHost& host);

// The lines of an account file that its reader could not read, with their 1-based numbers,
// for `check`. expected: how many the reader counted.
struct UnreadLine {
    int number = 0;
    std::string what;
};
std::vector<UnreadLine> LocateUnreadLines(std::string_view bytes, int expected);

} // namespace corvane
