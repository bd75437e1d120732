#pragma once

#include "support/test_data.h"

#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace corvane::test {

// What a run of a command-line program gave.
struct CliRun {
    int code = -1; // the exit code; -1 when it did not exit by itself
    std::string out, err;
};

// Runs program with arguments, standard input from the file input (never a terminal) and
// CORVANE_DATA set to dataFolder (inherited when empty); its output goes through files in
// folder.
inline CliRun RunCli(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& dataFolder, const std::string& folder,
                     const std::string& input = "/dev/null") {
    const std::string outPath = folder + "/stdout", errPath = folder + "/stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open(input.c_str(), O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (!dataFolder.empty())
            ::setenv("CORVANE_DATA", dataFolder.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    CliRun r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadBytes(outPath);
    r.err = ReadBytes(errPath);
    return r;
}

} // namespace corvane::test
